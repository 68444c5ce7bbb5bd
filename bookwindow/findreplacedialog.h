#pragma once

#include <QDialog>
#include <QPoint>

class QLineEdit;
class QPushButton;

// The modeless find-and-replace dialog: a find text, a replace text and the four
// actions. It acts on nothing itself; the main window answers its signals.
// It is a window of its own, so it stays open while the main window is hidden.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    // The longest find or replace text, in CP932 bytes.
    static constexpr int maxTextBytes = 255;

    explicit FindReplaceDialog(QWidget* parent = nullptr);

    QString findText() const;
    QString replaceText() const;
    void setFindText(const QString& text);
    void setReplaceText(const QString& text);

    // The point where the next opening puts the dialog's top-left corner. While the
    // dialog is open a new point moves it at once; the same point changes nothing.
    void setPosition(QPoint topLeft);
    QPoint position() const { return m_position; }

    // Shows the dialog at its position, or brings the open dialog to the front
    // where it stands.
    void execute();

signals:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();
    // The dialog window was closed (cancel, Esc or its close box).
    void closed();

private:
    void buildControls();
    void updateButtons();

    QLineEdit* m_findEdit = nullptr;
    QLineEdit* m_replaceEdit = nullptr;
    QPushButton* m_findNextButton = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPoint m_position;
};
