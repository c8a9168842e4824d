// Window tests reach a window's controls by their objectName, as a user finds
// them by their place and caption, not through accessors the window would
// keep only for the tests. A missing name ends the run and says which: every
// step after it would only fail on a null pointer.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

template<typename T> T *findControl(const QObject *window, const QString &name)
{
    T *control = window ? window->findChild<T *>(name) : nullptr;
    if (!control)
        qFatal("%s has no %s named \"%s\"", window ? qPrintable(window->objectName()) : "(no window)",
               T::staticMetaObject.className(), qPrintable(name));
    return control;
}

template<typename T> T *findControl(const QObject &window, const QString &name)
{
    return findControl<T>(&window, name);
}

template<typename T, typename W> T *findControl(const std::unique_ptr<W> &window, const QString &name)
{
    return findControl<T>(window.get(), name);
}
