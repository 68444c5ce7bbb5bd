/*
 * Installs Qt's Japanese catalogue on the application object, which must already exist.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installJapaneseQtTexts()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Being the application's child, a translator that failed to load would otherwise stay
        // until exit.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
