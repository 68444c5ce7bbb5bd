#pragma once

#include <QMessageBox>
#include <QString>

// A modal message box with one OK button; returns when the learner has closed it.
void showMessageBox(QWidget* parent, const QString& caption, const QString& text,
                    QMessageBox::Icon icon = QMessageBox::NoIcon);

// A message box with one OK button that the learner may read while going on with the
// work: it stands over window, is not modal and is shown without taking the focus
// from it (where the window system lets a window be shown so). It goes away when the
// learner presses OK, or with window.
QMessageBox* showNotice(QWidget* window, const QString& caption, const QString& text,
                        QMessageBox::Icon icon = QMessageBox::Information);
