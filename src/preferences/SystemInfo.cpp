/*
 * Shows a small modal dialog with four caption and value rows and an OK button. A fixed form
 * description supplies the controls, Bind ties their names to the members and handlers, and the
 * OnShow handler fills the value labels, so the figures are read afresh at each showing.
 */
#include "preferences/SystemInfo.h"

#include "platform/os/MemoryStatus.h"
#include "platform/os/Registry.h"
#include "preferences/SystemInfoTexts.h"

TSystemInfoForm* SystemInfoForm = nullptr;

namespace {

TFormDescription SystemInfoDescription()
{
    TFormDescription d;
    d.Name = "SystemInfoForm";
    d.Caption = "System Information";
    d.Position = poDefault;
    d.Width = 297;
    d.Height = 121;
    d.Borderless = false;
    d.Events = {{"OnShow", "FormShow"}};
    const char* const rows[4][3] = {{"Label1", "Label2", "CPU : "},
                                    {"Label3", "Label4", "Operating System :  "},
                                    {"Label5", "Label6", "Total Physical Memory : "},
                                    {"Label7", "Label8", "Free Physical Memory  : "}};
    // Rows are 18 apart, so the tops are 8, 26, 44 and 62; the last row ends at 78, just above the
    // button at 88. The value labels get no caption here because FormShow sets it.
    for (int i = 0; i < 4; ++i) {
        const int top = 8 + 18 * i;
        d.Components.push_back({.Kind = ckLabel, .Name = rows[i][0], .Left = 8, .Top = top, .Width = 146,
                                .Height = 16, .Caption = rows[i][2]});
        d.Components.push_back({.Kind = ckLabel, .Name = rows[i][1], .Left = 154, .Top = top, .Width = 140,
                                .Height = 16});
    }
    d.Components.push_back({.Kind = ckButton, .Name = "Button1", .Left = 111, .Top = 88, .Width = 75, .Height = 25,
                            .Caption = "OK", .Default = true, .Events = {{"OnClick", "Button1Click"}}});
    return d;
}

} // namespace

TSystemInfoForm::TSystemInfoForm() : TForm(SystemInfoDescription()) {}

void TSystemInfoForm::Bind(TFormBinder& b)
{
    b.Component("Label2", Label2);
    b.Component("Label4", Label4);
    b.Component("Label6", Label6);
    b.Component("Label8", Label8);
    b.Component("Button1", Button1);
    b.Handler("FormShow", &TSystemInfoForm::FormShow);
    b.Handler("Button1Click", &TSystemInfoForm::Button1Click);
}

void TSystemInfoForm::FormShow(QObject*)
{
    // SystemRoot is read here and not in the constructor, so it can be changed until the dialog is
    // shown.
    TRegistry registry(SystemRoot);
    Label2->SetCaption(ProcessorText(registry));
    Label4->SetCaption(OperatingSystemText(registry));
    // One status record serves both rows, so total and free memory come from the same reading.
    TMemoryStatus status;
    GlobalMemoryStatus(status, SystemRoot);
    Label6->SetCaption(MemoryText(status.dwTotalPhys));
    Label8->SetCaption(MemoryText(status.dwAvailPhys));
}

void TSystemInfoForm::Button1Click(QObject*) { SetModalResult(mrOK); }
