#include "bookwindow/aboutbox.h"

#include "platform/windowframe.h"

TAboutBox::TAboutBox(TDForm2* mainWindow, QWidget* parent) : QWidget(parent), m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedFrame(this, QSize(273, 195));
}

void TAboutBox::OKButtonClick()
{
    close();
}
