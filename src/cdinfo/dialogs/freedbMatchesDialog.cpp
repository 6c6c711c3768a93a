/*
 * Shows the matches of a freedb search and reports the user's choice. FormShow copies MatchList
 * from the lookup dialog, so that list has to be filled before ShowModal. OK writes the position
 * of the choice to the global SelectedMatchIndex, which WMRead uses as an index into the same
 * MatchList; the order of the entries must therefore stay unchanged.
 */
#include "cdinfo/dialogs/freedbMatchesDialog.h"

#include "cdinfo/dialogs/FreeDBInterface.h"

TfreedbMatchesDialogForm* freedbMatchesDialogForm = nullptr;

namespace {

TFormDescription MatchesDialogDescription()
{
    return {
        .Name = "freedbMatchesDialogForm",
        .Caption = "Multiple Matches found",
        .Position = poDefault,
        .Width = 305,
        .Height = 145,
        .Borderless = false,
        .Events = {{"OnShow", "FormShow"}},
        .Components = {
            {.Kind = ckGroupBox, .Name = "GroupBox1", .Left = 8, .Top = 4, .Width = 289, .Height = 104,
             .Caption = "Select Exact Match"},
            {.Kind = ckListBox, .Name = "ListBox1", .Parent = "GroupBox1", .Left = 8, .Top = 18, .Width = 273, .Height = 81},
            {.Kind = ckButton, .Name = "Button1", .Left = 64, .Top = 114, .Width = 75, .Height = 25, .Caption = "OK",
             .Default = true, .Events = {{"OnClick", "Button1Click"}}},
            {.Kind = ckButton, .Name = "Button2", .Left = 166, .Top = 114, .Width = 75, .Height = 25, .Caption = "Cancel",
             .Events = {{"OnClick", "Button2Click"}}},
        }};
}

} // namespace

int FirstSelectedIndex(const TListBox& list)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Selected(i))
            return i;
    return -1;
}

TfreedbMatchesDialogForm::TfreedbMatchesDialogForm() : TForm(MatchesDialogDescription())
{
}

void TfreedbMatchesDialogForm::Bind(TFormBinder& b)
{
    b.Component("ListBox1", ListBox1);
    b.Component("Button1", Button1);
    b.Component("Button2", Button2);
    b.Handler("FormShow", &TfreedbMatchesDialogForm::FormShow);
    b.Handler("Button1Click", &TfreedbMatchesDialogForm::Button1Click);
    b.Handler("Button2Click", &TfreedbMatchesDialogForm::Button2Click);
}

// Selects the first match, so that pressing OK at once takes entry 0. An empty list gets no
// selection, and OK then stores -1.
void TfreedbMatchesDialogForm::FormShow(QObject*)
{
    ListBox1->SetItems(FreeDBInterfaceForm->MatchList);
    if (ListBox1->Count() > 0) {
        ListBox1->SetSelected(0, true);
        ListBox1->SetItemIndex(0);
    }
}

void TfreedbMatchesDialogForm::Button1Click(QObject*)
{
    SelectedMatchIndex = FirstSelectedIndex(*ListBox1);
    SetModalResult(mrOK);
}

// SelectedMatchIndex keeps its earlier value here, so callers must test the modal result before
// they use it.
void TfreedbMatchesDialogForm::Button2Click(QObject*)
{
    SetModalResult(mrCancel);
}
