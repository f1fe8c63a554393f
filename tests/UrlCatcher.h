#pragma once

#include <QObject>
#include <QUrl>

// Stands in for the desktop's browser: install with QDesktopServices::setUrlHandler(scheme,
// &catcher, "open") and read what the program asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};
