#pragma once
// Files dropped from a file manager onto a control: the local files of the drop, in order.
// Other URLs (web pages, remote files) are left out; a drop without local files is refused.
#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

using TDropFilesEvent = std::function<void(const std::vector<std::string>& Files)>;

void DragAcceptFiles(QWidget* target, TDropFilesEvent onDrop);

std::vector<std::string> DroppedFiles(const QMimeData* data);
