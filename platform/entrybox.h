#pragma once

#include <QLineEdit>
#include <functional>

// A single-line edit box with the two input-method modes of the program and an
// Enter handler that may consume the key.
class EntryBox : public QLineEdit
{
    Q_OBJECT
public:
    enum class InputMethod { Hiragana, Disabled };

    explicit EntryBox(QWidget* parent = nullptr);

    // Hiragana: the input method is switched on whenever the box takes the focus.
    // Disabled: the box takes no composition, only direct typing.
    void setInputMethod(InputMethod mode);
    InputMethod inputMethod() const { return m_inputMethod; }

    // Runs on a real Enter key press (never on the Enter that confirms a
    // composition, which arrives as an input method event); returning true
    // consumes the key.
    void setEnterHandler(std::function<bool()> handler) { m_enterHandler = std::move(handler); }
    // Sees every key pressed in the box before the box and the Enter handler do, except
    // while the input method composes: those keys are the input method's. Returning
    // true consumes the key.
    void setKeyFilter(std::function<bool(QKeyEvent*)> filter) { m_keyFilter = std::move(filter); }

    // Whether the input method is composing text in the box (its preedit text is shown).
    bool isComposing() const { return m_composing; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The input method began composing text in the box.
    void compositionStarted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    InputMethod m_inputMethod = InputMethod::Hiragana;
    std::function<bool()> m_enterHandler;
    std::function<bool(QKeyEvent*)> m_keyFilter;
    bool m_composing = false;
};
