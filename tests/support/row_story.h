// The story of a row of the run list, as the window tells it: the row's tooltip, which both
// columns and the status entry's accessible description must carry alike. Split into its lines.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QListWidget>
#include <QStringList>

#include "form1/Form1.h"
#include "ui/window/Widgets.h"

inline QStringList RowStory(const Form1& form, int row) {
    const QString text = form.FDUStatusListBox->item(row)->toolTip();
    EXPECT_EQ(form.FDUPrinterListBox->item(row)->toolTip().toStdString(), text.toStdString());
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(form.FDUStatusListBox);
    EXPECT_EQ(column->child(row)->text(QAccessible::Description).toStdString(),
              text.toStdString());
    return text.split(u'\n');
}
