#pragma once
// The dialog that picks one of several freedb matches.
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

// The first selected entry of a list, -1 when none is.
int FirstSelectedIndex(const TListBox& list);

class TfreedbMatchesDialogForm : public TForm {
public:
    TfreedbMatchesDialogForm();

    TListBox* ListBox1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void FormShow(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

protected:
    void Bind(TFormBinder& binder) override;
};

extern TfreedbMatchesDialogForm* freedbMatchesDialogForm;
