/*
 * Turns a drop of local files on a widget into one handler call with their paths as bytes; an
 * event filter tests drags and drops through the same function, so a drag that yields no path is
 * refused before the drop.
 */
#include "platform/ui/FileDrop.h"

#include "platform/ui/Controls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class TFileDropFilter : public QObject {
public:
    TFileDropFilter(QWidget* target, TDropFilesEvent onDrop) : QObject(target), onDrop_(std::move(onDrop)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DroppedFiles(drag->mimeData()).empty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<std::string> files = DroppedFiles(drop->mimeData());
            if (files.empty())
                return true;
            drop->acceptProposedAction();
            RunHandler([&] { onDrop_(files); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    TDropFilesEvent onDrop_;
};

// The path's bytes: a name that is not UTF-8 comes percent-encoded, which toLocalFile loses.
std::string LocalPath(const QUrl& url)
{
    // With a host, toLocalFile gives //host/path; the path alone would lose the host.
    if (!url.host().isEmpty())
        return url.toLocalFile().toStdString();
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and decoding restores the
    // bytes: %E9 becomes the single byte E9.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace

std::vector<std::string> DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.push_back(LocalPath(url));
    return files;
}

void DragAcceptFiles(QWidget* target, TDropFilesEvent onDrop)
{
    target->setAcceptDrops(true);
    // The target is the filter's parent, so Qt deletes the filter with it.
    target->installEventFilter(new TFileDropFilter(target, std::move(onDrop)));
}
