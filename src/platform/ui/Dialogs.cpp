#include "platform/ui/Dialogs.h"

#include <QFileDialog>

namespace {

TQtDialogService& QtDialogs()
{
    static TQtDialogService service;
    return service;
}

TDialogService* installed = nullptr;

TDialogService& Dialogs()
{
    return installed ? *installed : QtDialogs();
}

std::vector<std::string> SplitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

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
    QFileDialog dialog(owner_, QString::fromStdString(request.Title), QString::fromStdString(request.InitialDir));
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
        dialog.selectFile(QString::fromStdString(request.FileName));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    files.clear();
    for (const QString& name : dialog.selectedFiles())
        files.push_back(name.toStdString());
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
    std::vector<std::string> chosen;
    if (!Dialogs().Execute(request, chosen) || chosen.empty())
        return false;
    Files = chosen;
    FileName = Files.front();
    return true;
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory)
{
    TFileDialogRequest request;
    request.Kind = TFileDialogRequest::dkFolder;
    request.Title = caption;
    request.InitialDir = directory.empty() ? root : directory;
    std::vector<std::string> chosen;
    if (!Dialogs().Execute(request, chosen) || chosen.empty())
        return false;
    directory = chosen.front();
    return true;
}
