#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The help viewer: a modeless window of its own that shows the help documents
// bundled with the program. A help file is asked for by its name without a folder,
// as the program knows it; the viewer maps the name to the bundled document.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the contents page of the help file helpFile, opening the viewer or
    // bringing it to the front. Returns false, and shows nothing, for a name with
    // no bundled document; the caller says nothing in that case.
    bool showContents(const QString& helpFile);

    // The quit command at shut-down: the viewer closes, whether or not it was used.
    void quit();

    // The contents page of a help file name, or an empty URL for an unknown name.
    static QUrl contentsPage(const QString& helpFile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextBrowser* m_browser = nullptr;
    QUrl m_home;
};
