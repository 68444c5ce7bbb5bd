#pragma once

#include <QMessageBox>
#include <QString>

// A modal message box with one OK button; returns when the learner has closed it.
void showMessageBox(QWidget* parent, const QString& caption, const QString& text,
                    QMessageBox::Icon icon = QMessageBox::NoIcon);
