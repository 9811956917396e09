// The story of a row of the run list, as the window tells it: the status entry's accessible
// description, which both columns' tooltips must show alike (as plain text). Split into its lines.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QListWidget>
#include <QStringList>
#include <QTextDocument>

#include "form1/Form1.h"
#include "ui/window/Widgets.h"

inline QStringList RowStory(const Form1& form, int row) {
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(form.FDUStatusListBox);
    const QString text = column->child(row)->text(QAccessible::Description);
    const std::string tip = Qt::convertFromPlainText(text, Qt::WhiteSpacePre).toStdString();
    EXPECT_EQ(form.FDUStatusListBox->item(row)->toolTip().toStdString(), tip);
    EXPECT_EQ(form.FDUPrinterListBox->item(row)->toolTip().toStdString(), tip);
    return text.split(u'\n');
}
