// The story of a row of the run list, as the window tells it: the status entry's accessible
// description, which both columns' tooltips must show alike (as plain text, its lines whole).
// Split into its lines.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QListWidget>
#include <QStringList>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "form1/Form1.h"
#include "ui/window/Widgets.h"

inline QStringList RowStory(const Form1& form, int row) {
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(form.FDUStatusListBox);
    const QString text = column->child(row)->text(QAccessible::Description);
    const QString tip = form.FDUStatusListBox->item(row)->toolTip();
    EXPECT_EQ(form.FDUPrinterListBox->item(row)->toolTip().toStdString(), tip.toStdString());
    // The tooltip reads as the description, markup and all as text, and keeps each of its lines
    // whole however narrow the tooltip's own width (a line never breaks inside a word).
    QTextDocument shown;
    shown.setHtml(tip);
    shown.setTextWidth(40);
    shown.documentLayout()->documentSize();
    int lines = 0;
    for (QTextBlock block = shown.begin(); block != shown.end(); block = block.next()) {
        lines += block.layout()->lineCount();
    }
    EXPECT_EQ(shown.toPlainText().toStdString(), text.toStdString());
    EXPECT_EQ(lines, text.count(u'\n') + 1) << tip.toStdString();
    return text.split(u'\n');
}
