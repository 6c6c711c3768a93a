#pragma once
// The dialog that edits a disc's information, checks it and saves it locally or submits it.
#include "cdinfo/Cddb.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

#include <string>
#include <vector>

// A memo's lines for a text: one line per line of the text (CR LF, CR or LF).
std::vector<std::string> MemoLinesOf(const std::string& text);
// A memo's text as stored: its lines joined by single line feeds, trailing blanks and control
// characters trimmed.
std::string StoredMemoText(const std::vector<std::string>& lines);

class TfreedbSubmitToServerForm : public TForm {
public:
    TfreedbSubmitToServerForm();

    // The extended text of each track while the dialog is used.
    std::vector<std::string> TrackExtList;

    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* Edit5 = nullptr;
    TEdit* Edit7 = nullptr;
    TEdit* Edit8 = nullptr;
    TEdit* Edit10 = nullptr;
    TEdit* Edit11 = nullptr;
    TListBox* ListBox1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TMemo* Memo1 = nullptr;
    TMemo* Memo2 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;

    bool ValidateFields();
    void FillFromCDInfo();
    void StoreToCDInfo();

    void FormShow(QObject* Sender);
    void ListBox1Click(QObject* Sender);
    void Edit8Change(QObject* Sender);
    void Memo2Exit(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);

protected:
    void Bind(TFormBinder& binder) override;

private:
    TCDInfo& CDInfo() const;
    void SetButtonsEnabled(bool enabled);
};

extern TfreedbSubmitToServerForm* freedbSubmitToServerForm;
