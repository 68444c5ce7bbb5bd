#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// The about box: the program's name, version, maker and a comment.
class AboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The dictionaries the entry reads, with their sources and licences, one line each:
    // shown below OK, the box growing to hold them. None shows nothing.
    void setDictionarySources(const QStringList& sources);

signals:
    // OK or Enter, before the box hides: the shell gives the main window the focus back.
    void closedByOk();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    // OK or Enter: closedByOk lets the main window take the focus back; then the box
    // is hidden and keeps its place for its next showing.
    void closeBox();

    QPushButton* m_okButton = nullptr;
    QLabel* m_sourcesLabel = nullptr;
};
