/*
 * Turns the open, save and folder requests into calls of one dialog service and hands the chosen
 * paths back to the caller. The Qt service shows places that are not real folders by building a
 * temporary folder for each, with empty files as entries. Paths are translated on the way in, from
 * target to folder, and on the way out, from folder to target. The temporary folders must outlive
 * the dialog, and be taken out of its sidebar and history before it is destroyed.
 */
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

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

    // Shows the places beside the dialog's own and starts in the one that stands for
    // initialDir, if any.
    void Offer(QFileDialog& dialog, const std::string& initialDir)
    {
        // What the dialog had before the places were added is remembered for Withdraw.
        ownUrls_ = dialog.sidebarUrls();
        ownDir_ = dialog.directory().absolutePath();
        QList<QUrl> urls = ownUrls_;
        for (const auto& [folder, target] : folders_)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(folder)));
        dialog.setSidebarUrls(urls);
        if (!initialDir.empty())
            dialog.setDirectory(QString::fromStdString(FromTarget(initialDir)));
    }
    // Takes the places out of what the dialog keeps in Qt's settings for the next dialogs.
    void Withdraw(QFileDialog& dialog) const
    {
        // This also covers a failed temporary folder: rootPath_ is then empty, and Holds would
        // match every absolute path.
        if (folders_.empty())
            return;
        dialog.setSidebarUrls(ownUrls_);
        if (Holds(dialog.directory().absolutePath()))
            dialog.setDirectory(ownDir_);
        QStringList history;
        for (const QString& folder : dialog.history())
            if (!Holds(folder))
                history << folder;
        dialog.setHistory(history);
    }
    // A place's folder in place of the target it stands for.
    std::string FromTarget(const std::string& path) const
    {
        // Slashes at the end do not count, so "/media/disc/" finds a place whose target is
        // "/media/disc". The first match wins.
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
            // The slash in the prefix keeps the folder "Disc" from matching "Disc2". With the
            // folder "/tmp/p/Disc" and the target "/dev/sr0", "/tmp/p/Disc/Track1" becomes
            // "/dev/sr0/Track1"; the slash itself comes from the chosen path.
            if (path.rfind(folder + "/", 0) == 0)
                return target + path.substr(folder.size());
        }
        return path;
    }

private:
    bool Holds(const QString& path) const { return path == rootPath_ || path.startsWith(rootPath_ + "/"); }
    static std::string Trimmed(std::string path)
    {
        // A lone "/" is kept, so the root folder does not turn into an empty path.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

    std::unique_ptr<QTemporaryDir> root_;
    QString rootPath_;
    std::vector<std::pair<std::string, std::string>> folders_;  // folder, target
    QList<QUrl> ownUrls_;
    QString ownDir_;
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
    // Declared before the dialog and so destroyed after it: the temporary folders exist for as
    // long as the dialog may look at them.
    TPlaceFolders places(request.Places);
    QFileDialog dialog(owner_, QString::fromStdString(request.Title));
    // Qt's own dialog: a desktop's native one would not show the places.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    places.Offer(dialog, request.InitialDir);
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
        // The index counts from 1, so 2 selects filters[1]. One out of range leaves the dialog's
        // own choice.
        if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    }
    if (!request.FileName.empty())
        dialog.selectFile(QString::fromStdString(request.FileName));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Read before Withdraw, which may move the dialog to another folder and so change its
    // selection.
    const QStringList chosen = dialog.selectedFiles();
    places.Withdraw(dialog);
    if (!accepted)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the caller's list as it was.
    files.clear();
    for (const QString& name : chosen)
        files.push_back(places.ToTarget(name.toStdString()));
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
