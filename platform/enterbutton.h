#pragma once

#include <QPushButton>

// A push button that Enter presses as well as Space when it has the focus, in
// any window and without being a default button.
class EnterButton : public QPushButton
{
    Q_OBJECT
public:
    explicit EnterButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
