#include "platform/ui/Dialogs.h"

#include "platform/TextFile.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

namespace {

TQtDialogService& QtDialogs()
{
    static TQtDialogService service;
    return service;
}

// Not owned: an installed service must stay alive until another one or nullptr replaces it.
TDialogService* installed = nullptr;

TDialogService& Dialogs()
{
    return installed ? *installed : QtDialogs();
}

// Cuts at every bar and keeps empty parts: "a||b" gives "a", "" and "b", and an empty text gives
// one empty part.
std::vector<std::string> SplitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // Without a further bar the length comes out larger than what is left, and substr stops at
        // the end of the text.
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// The request's places as folders of a temporary folder that lives as long as the dialog, and
// the way back from what is chosen in them to what it stands for.
class TPlaceFolders {
public:
    explicit TPlaceFolders(const std::vector<TDialogPlace>& places)
    {
        if (places.empty())
            return;
        root_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quorvel-places-XXXXXX");
        // Without a temporary folder no places are recorded, and the dialog works with the file
        // system alone.
        if (!root_->isValid())
            return;
        // Later comparisons are of plain text, so the root is taken with symbolic links resolved.
        rootPath_ = QFileInfo(root_->path()).canonicalFilePath();
        for (const TDialogPlace& place : places) {
            const QString folder = rootPath_ + "/" + QString::fromStdString(place.Name);
            // A name with a slash would lead into another folder. A second place of the same name
            // fails in mkdir and is left out, so the first one keeps the name.
            if (place.Name.empty() || place.Name.find('/') != std::string::npos || !QDir().mkdir(folder))
                continue;
            // Opening for writing creates an empty file, closed at once; it only has to appear in
            // the list.
            for (const std::string& entry : place.Entries)
                QFile(folder + "/" + QString::fromStdString(entry)).open(QIODevice::WriteOnly);
            folders_.push_back({folder.toStdString(), place.Target});
        }
    }

    // Shows the places beside the dialog's own.
    void Offer(QFileDialog& dialog)
    {
        ownUrls_ = dialog.sidebarUrls();
        QList<QUrl> urls = ownUrls_;
        for (const auto& [folder, target] : folders_)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(folder)));
        dialog.setSidebarUrls(urls);
    }
    // Gives the dialog its own sidebar back, for the next dialogs.
    void Withdraw(QFileDialog& dialog) const
    {
        if (!folders_.empty())
            dialog.setSidebarUrls(ownUrls_);
    }
    bool Holds(const QString& path) const
    {
        return !rootPath_.isEmpty() && (path == rootPath_ || path.startsWith(rootPath_ + "/"));
    }
    // A place's folder in place of the target it stands for.
    std::string FromTarget(const std::string& path) const
    {
        for (const auto& [folder, target] : folders_)
            if (Trimmed(path) == Trimmed(target))
                return folder;
        return path;
    }
    // What a path chosen in a place stands for.
    std::string ToTarget(const std::string& path) const
    {
        for (const auto& [folder, target] : folders_) {
            if (path == folder)
                return target;
            if (path.rfind(folder + "/", 0) == 0)
                return target + path.substr(folder.size());
        }
        return path;
    }

private:
    static std::string Trimmed(std::string path)
    {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

    std::unique_ptr<QTemporaryDir> root_;
    QString rootPath_;
    std::vector<std::pair<std::string, std::string>> folders_;  // folder, target
    QList<QUrl> ownUrls_;
};

// Qt lists no entry whose name is not UTF-8. A folder that holds one is shown through its
// mirror: a temporary folder of symbolic links to its entries, named as they show (Windows-1252),
// so that what is chosen there is the entry the link names.
class TNameMirror {
public:
    TNameMirror() = default;
    TNameMirror(const TNameMirror&) = delete;
    TNameMirror& operator=(const TNameMirror&) = delete;
    ~TNameMirror()
    {
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);  // removes the links, never what they name
    }

    // Where the dialog shows FOLDER (its bytes): the folder itself, or its mirror.
    QString Shown(const std::string& folder)
    {
        if (!NeedsMirror(folder) || !MakeRoot())
            return QFile::decodeName(QByteArray::fromStdString(folder));
        auto [at, added] = mirrors_.try_emplace(folder, root_ + "/" + std::to_string(mirrors_.size() + 1));
        std::string mirror = at->second;
        std::error_code ec;
        // The folder's path as it shows, each folder above it standing for its own bytes.
        std::size_t from = 1;
        for (std::size_t slash; from <= folder.size(); from = slash + 1) {
            slash = std::min(folder.find('/', from), folder.size());
            if (slash > from) {
                mirror += "/" + DecodeTextBytes(folder.substr(from, slash - from));
                folders_[mirror] = folder.substr(0, slash);
            }
        }
        if (added) {
            std::filesystem::create_directories(mirror, ec);
            for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                Link(it->path().string(), mirror + "/" + DecodeTextBytes(it->path().filename().string()));
        }
        return QString::fromStdString(mirror);
    }
    // Where the dialog shows the file PATH: in its folder's mirror when the folder has one.
    QString ShownFile(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return QString::fromStdString(DecodeTextBytes(path));
        return Shown(slash == 0 ? "/" : path.substr(0, slash)) + "/" +
               QString::fromStdString(DecodeTextBytes(path.substr(slash + 1)));
    }
    // The bytes of a path the dialog shows.
    std::string Bytes(const QString& shown) const
    {
        const std::string path = QFile::encodeName(shown).toStdString();
        if (root_.empty() || path.rfind(root_ + "/", 0) != 0)
            return path;
        for (std::size_t end = path.size(); end > root_.size(); end = path.rfind('/', end - 1)) {
            const std::string head = path.substr(0, end), rest = path.substr(end);
            if (const auto folder = folders_.find(head); folder != folders_.end())
                return folder->second + rest;
            char target[4096];
            const ssize_t n = ::readlink(head.c_str(), target, sizeof target);
            if (n > 0 && static_cast<std::size_t>(n) < sizeof target)
                return std::string(target, static_cast<std::size_t>(n)) + rest;
        }
        return path;
    }
    bool Holds(const QString& path) const
    {
        return !root_.empty() && QFile::encodeName(path).toStdString().rfind(root_, 0) == 0;
    }

private:
    static bool NeedsMirror(const std::string& folder)
    {
        if (!IsValidUtf8(folder))
            return true;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (!IsValidUtf8(it->path().filename().string()))
                return true;
        return false;
    }
    bool MakeRoot()
    {
        if (!root_.empty())
            return true;
        std::string pattern = QFile::encodeName(QDir::tempPath()).toStdString() + "/quorvel-names-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return false;
        root_ = pattern;
        return true;
    }
    // Two names that show alike get " (2)", " (3)", ... after the second.
    static void Link(const std::string& target, const std::string& name)
    {
        std::error_code ec;
        std::filesystem::create_symlink(target, name, ec);
        for (int n = 2; ec == std::errc::file_exists && n < 100; ++n) {
            ec.clear();
            std::filesystem::create_symlink(target, name + " (" + std::to_string(n) + ")", ec);
        }
    }

    std::string root_;
    std::map<std::string, std::string> mirrors_;  // folder, its mirror
    std::map<std::string, std::string> folders_;  // a mirror or a folder above it, what it stands for
};

// Takes the temporary folders out of what the dialog keeps in Qt's settings for the next dialogs.
template <class Temporary>
void WithdrawTemporaryFolders(QFileDialog& dialog, const QString& ownDir, Temporary temporary)
{
    if (temporary(dialog.directory().absolutePath()))
        dialog.setDirectory(ownDir);
    QStringList history;
    for (const QString& folder : dialog.history())
        if (!temporary(folder))
            history << folder;
    dialog.setHistory(history);
}

// Qt's file dialog, which gives the focus back to the window the user opened it from when it
// closes, as the other dialogs do.
class TFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void setVisible(bool visible) override
    {
        opener_.SetVisible(*this, visible, [&] { QFileDialog::setVisible(visible); });
    }

private:
    TOpener opener_;
};

} // namespace

void SetDialogService(TDialogService* service)
{
    installed = service;
}

std::string QtFilterText(const std::string& filter)
{
    // "Songs|*.mp3;*.ogg|All|*.*" becomes "Songs (*.mp3 *.ogg);;All (*.*)".
    if (filter.empty())
        return {};
    // Descriptions stand at even positions and their patterns right after them. A last description
    // without patterns gets "*": "Songs" alone becomes "Songs (*)".
    const std::vector<std::string> parts = SplitAtBars(filter);
    std::string out;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string patterns = i + 1 < parts.size() ? parts[i + 1] : "*";
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        if (!out.empty())
            out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

bool TQtDialogService::Execute(const TFileDialogRequest& request, std::vector<std::string>& files)
{
    TPlaceFolders places(request.Places);
    TNameMirror mirror;
    TFileDialog dialog(owner_, QString::fromStdString(request.Title));
    // Qt's own dialog: a desktop's native one would not show the places.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString ownDir = dialog.directory().absolutePath();
    places.Offer(dialog);
    // The initial folder, or the place that stands for it.
    if (!request.InitialDir.empty())
        dialog.setDirectory(mirror.Shown(places.FromTarget(request.InitialDir)));
    // A folder entered that holds names Qt does not list is shown through its mirror, and left
    // for the folder itself where it needs none. Qt's own dialog lists the folder through its
    // model, which hears of every way in: a folder whose name is typed gives no directoryEntered.
    const auto enter = [&](const QString& entered) {
        const QString shown = mirror.Shown(mirror.Bytes(entered));
        if (shown != entered)
            QTimer::singleShot(0, &dialog, [&dialog, shown] { dialog.setDirectory(shown); });
    };
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog, enter);
    switch (request.Kind) {
    case TFileDialogRequest::dkOpen:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        break;
    case TFileDialogRequest::dkSave:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case TFileDialogRequest::dkFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (request.Kind != TFileDialogRequest::dkFolder && !request.Filter.empty()) {
        const QStringList filters = QString::fromStdString(QtFilterText(request.Filter)).split(";;");
        dialog.setNameFilters(filters);
        if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    }
    if (!request.FileName.empty())
        dialog.selectFile(mirror.ShownFile(request.FileName));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    places.Withdraw(dialog);
    WithdrawTemporaryFolders(dialog, ownDir,
                             [&](const QString& path) { return places.Holds(path) || mirror.Holds(path); });
    if (!accepted)
        return false;
    files.clear();
    for (const QString& name : chosen)
        files.push_back(places.ToTarget(mirror.Bytes(name)));
    return !files.empty();
}

bool TOpenDialog::Execute()
{
    TFileDialogRequest request;
    request.Kind = kind_;
    request.Title = Title;
    request.Filter = Filter;
    request.FilterIndex = FilterIndex;
    request.InitialDir = InitialDir;
    request.FileName = FileName;
    request.MultiSelect = MultiSelect;
    request.Places = Places;
    std::vector<std::string> chosen;
    // A service that reports success without a file counts as cancelled, which also keeps front()
    // below from an empty list. FileName and Files keep their old values then.
    if (!Dialogs().Execute(request, chosen) || chosen.empty())
        return false;
    Files = chosen;
    FileName = Files.front();
    return true;
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory,
                     const std::vector<TDialogPlace>& places)
{
    TFileDialogRequest request;
    request.Kind = TFileDialogRequest::dkFolder;
    request.Title = caption;
    // The root is merely the starting folder when no directory is given; it does not limit the
    // choice.
    request.InitialDir = directory.empty() ? root : directory;
    request.Places = places;
    std::vector<std::string> chosen;
    if (!Dialogs().Execute(request, chosen) || chosen.empty())
        return false;
    directory = chosen.front();
    return true;
}
