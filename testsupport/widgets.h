#pragma once

// Finds a window's controls by the object names they are made with, so that tests
// reach them as a person does, by what they are, without the window exposing them.
#include <QObject>
#include <QString>
#include <QStringView>

#include <stdexcept>
#include <string>

// The child of parent (at any depth, child windows included) of type W named
// objectName. Never null: when there is none, it throws, and GoogleTest fails the
// test with the message, which names what was looked for and where.
template<class W>
W* widget(const QObject& parent, QStringView objectName)
{
    W* found = parent.findChild<W*>(objectName.toString());
    if (!found) {
        throw std::logic_error("no " + std::string(W::staticMetaObject.className()) + " named \""
                               + objectName.toString().toStdString() + "\" in "
                               + std::string(parent.metaObject()->className()) + " \""
                               + parent.objectName().toStdString() + "\"");
    }
    return found;
}
