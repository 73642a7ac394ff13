#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace velmora::test {

// What a file manager puts on a drag of these files.
inline std::unique_ptr<QMimeData> desktopFiles(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Drag enter, move and drop of `data` at `at` on `target`, as the window system sends them when a
// drag from elsewhere ends there; true when the enter was accepted.
inline bool dropAt(QWidget* target, QPoint at, const QMimeData* data)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(target, &enter);
    const bool accepted = enter.isAccepted();
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return accepted;
}

} // namespace velmora::test
