#pragma once
// The open, save and folder dialogs. Each goes through one dialog service: Qt's file dialogs
// in the program, a script of answers in tests.
#include <string>
#include <vector>

class QWidget;

// A place the open and folder dialogs offer beside the file system's own: a folder named Name
// that lists Entries. Choosing the folder stands for Target, choosing an entry for
// Target + "/" + entry; Target need not be a folder (a CD drive's device).
struct TDialogPlace {
    std::string Name;
    std::string Target;
    std::vector<std::string> Entries;
};

// One request to the service. Filter is "Description|*.a;*.b|Description|*.c", the filter
// list of the Windows dialogs; FilterIndex counts from 1.
struct TFileDialogRequest {
    enum TKind { dkOpen, dkSave, dkFolder };
    TKind Kind = dkOpen;
    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string FileName;
    bool MultiSelect = false;
    std::vector<TDialogPlace> Places;
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    // Shows the dialog; on OK fills Files (one or more names, or the chosen folder) and
    // returns true; false when cancelled.
    virtual bool Execute(const TFileDialogRequest& request, std::vector<std::string>& files) = 0;
};

// Installs the service; nullptr restores Qt's dialogs.
void SetDialogService(TDialogService* service);

class TQtDialogService : public TDialogService {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }
    bool Execute(const TFileDialogRequest& request, std::vector<std::string>& files) override;

private:
    QWidget* owner_ = nullptr;
};

// The open and save dialog components: set the fields, Execute, read FileName and Files.
class TOpenDialog {
public:
    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string FileName;     // the first chosen file after Execute
    std::vector<std::string> Files;
    bool MultiSelect = false;
    std::vector<TDialogPlace> Places;

    bool Execute();

protected:
    TFileDialogRequest::TKind kind_ = TFileDialogRequest::dkOpen;
};

class TSaveDialog : public TOpenDialog {
public:
    TSaveDialog() { kind_ = TFileDialogRequest::dkSave; }
};

// Asks for a folder, starting at Directory; on OK sets Directory and returns true.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory,
                     const std::vector<TDialogPlace>& places = {});

// Qt's filter text for a filter list of that form.
std::string QtFilterText(const std::string& filter);
