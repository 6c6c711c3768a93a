/*
 * Builds the preferences window from a list of component descriptions and runs its pages: program
 * texts, audio information, skins, plug-ins and options. Events and members are tied to the
 * description by name in Bind, so a name must be the same in both places. The skin and plug-in
 * pages fill a path list when shown, mirror it row by row in a list box, and clear it when hidden.
 * Choices go straight into DeckForm and the plug-in hosts' global variables; the hosts are told
 * what to do by setting a path variable first and then calling a function that reads it.
 */
#include "preferences/PreferencesDialog.h"

#include "audio/KestrovanAudioApi.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "playlist/PlayListEditor.h"
#include "plugins/PluginLibrary.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "plugins/SoniqueVisPlugin_API.h"
#include "plugins/WinampDSPPlugin_Rendering.h"
#include "preferences/FolderSearch.h"
#include "preferences/PreferencesTexts.h"
#include "preferences/SystemInfo.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>

#include <algorithm>
#include <cmath>

// Code outside the dialog must test this for null: the DSP host presses Button5Click through it
// when it is set, and otherwise stops the plug-in by itself.
TPreferencesDialogForm* PreferencesDialogForm = nullptr;

namespace {

using D = TComponentDescription;

// A page of the page control with its group box filling it.
void AddPage(std::vector<D>& c, const char* Sheet, const char* Caption, const char* GroupBox,
             const char* GroupCaption, std::vector<TEventBinding> Events)
{
    // The parts are linked by name: the group box gives this sheet as its parent, and the sheet
    // gives PageControl1.
    c.push_back({.Kind = ckTabSheet, .Name = Sheet, .Parent = "PageControl1", .Caption = Caption,
                 .Events = std::move(Events)});
    c.push_back({.Kind = ckGroupBox, .Name = GroupBox, .Parent = Sheet, .Left = 4, .Top = 4, .Width = 435,
                 .Height = 272, .Caption = GroupCaption});
}

// A page that shows one text: its group box and a read-only text area.
void AddTextPage(std::vector<D>& c, const char* Sheet, const char* Caption, const char* GroupBox, const char* Memo,
                 const char* ShowHandler)
{
    // The group caption stays empty here; ShowProgramText sets it when the page is shown.
    // ShowHandler has to be a name that Bind registers.
    AddPage(c, Sheet, Caption, GroupBox, "", {{"OnShow", ShowHandler}});
    c.push_back({.Kind = ckMemo, .Name = Memo, .Parent = GroupBox, .Left = 8, .Top = 18, .Width = 419, .Height = 246,
                 .ReadOnly = true, .VerticalScrollBar = true});
}

void AddLabel(std::vector<D>& c, const char* Name, const char* Parent, int Left, int Top, int Width,
              const std::string& Caption)
{
    // The height is fixed at 16, one line of text. A caller that needs another height or a click
    // event changes c.back() right after this call.
    c.push_back({.Kind = ckLabel, .Name = Name, .Parent = Parent, .Left = Left, .Top = Top, .Width = Width,
                 .Height = 16, .Caption = Caption});
}

void AddReadOnlyEdit(std::vector<D>& c, const char* Name, const char* Parent, int Left, int Top, int Width)
{
    c.push_back({.Kind = ckEdit, .Name = Name, .Parent = Parent, .Left = Left, .Top = Top, .Width = Width,
                 .Height = 20, .ReadOnly = true});
}

void AddButton(std::vector<D>& c, const char* Name, const char* Parent, int Left, int Top, int Width,
               const char* Caption, const char* Handler)
{
    c.push_back({.Kind = ckButton, .Name = Name, .Parent = Parent, .Left = Left, .Top = Top, .Width = Width,
                 .Height = 24, .Caption = Caption, .Events = {{"OnClick", Handler}}});
}

void AddGroupBox(std::vector<D>& c, const char* Name, const char* Parent, int Left, int Top, int Width, int Height,
                 const char* Caption)
{
    c.push_back({.Kind = ckGroupBox, .Name = Name, .Parent = Parent, .Left = Left, .Top = Top, .Width = Width,
                 .Height = Height, .Caption = Caption});
}

void AddListBox(std::vector<D>& c, const char* Name, const char* Parent, int Top, int Width, int Height,
                const char* Click, const char* DblClick)
{
    c.push_back({.Kind = ckListBox, .Name = Name, .Parent = Parent, .Left = 8, .Top = Top, .Width = Width,
                 .Height = Height, .Events = {{"OnClick", Click}, {"OnDblClick", DblClick}}});
}

std::vector<D> AboutAndAudioAPIPages()
{
    std::vector<D> c;
    AddTextPage(c, "TabSheet1", "About", "AboutGroupBox", "AboutMemo", "TabSheet1Show");
    AddPage(c, "TabSheet2", "Audio API Info", "APIGroupBox", "Audio API Info", {{"OnShow", "TabSheet2Show"}});
    AddGroupBox(c, "FrontEndGroupBox", "APIGroupBox", 8, 16, 419, 140, "Kestrovan Audio API Information");
    const char* const fixed[4][3] = {{"Label1", "Label2", "API Developer:"},
                                     {"Label3", "Label4", "API Name:"},
                                     {"Label5", "Label6", "API Version:"},
                                     {"Label7", "Label8", "API DLL Filename:"}};
    const std::string values[4] = {MakerRightsLine, "Kestrovan Audio API", "Version 1.3",
                                   "None (API is Included in .EXE File)"};
    // Rows are 16 apart: the last one has its top at 18 + 16 * 3 = 66 and ends at 82, just above
    // the memo at 84. A further row would run into the memo.
    for (int i = 0; i < 4; ++i) {
        AddLabel(c, fixed[i][0], "FrontEndGroupBox", 8, 18 + 16 * i, 112, fixed[i][2]);
        AddLabel(c, fixed[i][1], "FrontEndGroupBox", 122, 18 + 16 * i, 290, values[i]);
    }
    c.push_back({.Kind = ckMemo, .Name = "FrontEndMemo", .Parent = "FrontEndGroupBox", .Left = 8, .Top = 84,
                 .Width = 403, .Height = 50, .Items = FrontEndDescriptionText(), .ReadOnly = true});
    AddGroupBox(c, "CurrentAPIGroupBox", "APIGroupBox", 8, 160, 419, 104, "Current Audio API Information");
    const char* const current[4][3] = {{"Label9", "CurrentAPIDeveloperLabel", "API Developer:"},
                                       {"Label10", "CurrentAPINameLabel", "API Name:"},
                                       {"Label11", "CurrentAPIVersionLabel", "API Version:"},
                                       {"Label12", "CurrentAPIDLLLabel", "API DLL:"}};
    for (int i = 0; i < 4; ++i) {
        AddLabel(c, current[i][0], "CurrentAPIGroupBox", 8, 20 + 20 * i, 112, current[i][2]);
        // The values are left empty because they depend on the current audio API; TabSheet2Show
        // fills them in.
        AddLabel(c, current[i][1], "CurrentAPIGroupBox", 122, 20 + 20 * i, 290, "");
    }
    return c;
}

std::vector<D> SkinsPage()
{
    std::vector<D> c;
    AddPage(c, "TabSheet3", "Skins", "SkinsGroupBox", "Skins", {{"OnShow", "TabSheet3Show"}, {"OnHide", "TabSheet3Hide"}});
    AddGroupBox(c, "AvailableSkinsGroupBox", "SkinsGroupBox", 8, 16, 160, 218, "Available Skins");
    AddListBox(c, "ListBox2", "AvailableSkinsGroupBox", 18, 144, 192, "ListBox2Click", "ListBox2DblClick");
    AddButton(c, "Button3", "SkinsGroupBox", 8, 240, 160, "Load Skin", "Button3Click");
    AddGroupBox(c, "SkinInformationGroupBox", "SkinsGroupBox", 174, 16, 253, 248, "Skin Information");
    AddLabel(c, "Label13", "SkinInformationGroupBox", 8, 20, 80, "Skin Name :");
    AddLabel(c, "SkinNameLabel", "SkinInformationGroupBox", 90, 20, 155, "None");
    AddLabel(c, "Label14", "SkinInformationGroupBox", 8, 38, 80, "Skin Format:");
    AddLabel(c, "SkinFormatLabel", "SkinInformationGroupBox", 90, 38, 155, "None");
    AddLabel(c, "Label15", "SkinInformationGroupBox", 8, 56, 237, "Skin Comments:");
    c.push_back({.Kind = ckMemo, .Name = "RichEdit1", .Parent = "SkinInformationGroupBox", .Left = 8, .Top = 72,
                 .Width = 237, .Height = 100, .ReadOnly = true, .VerticalScrollBar = true});
    c.push_back({.Kind = ckMemo, .Name = "SkinsNoteMemo", .Parent = "SkinInformationGroupBox", .Left = 8, .Top = 176,
                 .Width = 237, .Height = 48,
                 .Items = {"Made a skin? Send it to the address below and we will share it with everyone."},
                 .ReadOnly = true});
    AddLabel(c, "SkinsMailLabel", "SkinInformationGroupBox", 8, 226, 237, SkinsMailAddress);
    // c.back() is the label added just before, so nothing may be pushed between the two lines.
    c.back().Events = {{"OnClick", "SkinsMailLabelClick"}};
    return c;
}

std::vector<D> VisPluginsPage()
{
    std::vector<D> c;
    AddPage(c, "TabSheet5", "VIS Plugins", "VisPluginsGroupBox", "Vis Plugins",
            {{"OnShow", "TabSheet5Show"}, {"OnHide", "TabSheet5Hide"}});
    AddGroupBox(c, "AvailableVisPluginsGroupBox", "VisPluginsGroupBox", 8, 16, 200, 248,
                "Available Visualization Plugins");
    AddButton(c, "Button1", "AvailableVisPluginsGroupBox", 8, 18, 90, "Start Plugin", "Button1Click");
    AddButton(c, "Button2", "AvailableVisPluginsGroupBox", 102, 18, 90, "Stop Plugin", "Button2Click");
    AddListBox(c, "ListBox1", "AvailableVisPluginsGroupBox", 48, 184, 192, "ListBox1Click", "ListBox1DblClick");
    AddGroupBox(c, "VisPluginInfoGroupBox", "VisPluginsGroupBox", 214, 16, 213, 248, "Selected Plugin Information");
    AddLabel(c, "Label16", "VisPluginInfoGroupBox", 8, 18, 197, "Plugin Format:");
    AddReadOnlyEdit(c, "Edit1", "VisPluginInfoGroupBox", 8, 34, 197);
    AddLabel(c, "Label17", "VisPluginInfoGroupBox", 8, 58, 197, "Plugin Name :");
    AddReadOnlyEdit(c, "Edit2", "VisPluginInfoGroupBox", 8, 74, 197);
    AddLabel(c, "Label18", "VisPluginInfoGroupBox", 8, 98, 197, "Plugin Version :");
    AddReadOnlyEdit(c, "Edit3", "VisPluginInfoGroupBox", 8, 114, 197);
    AddLabel(c, "Label19", "VisPluginInfoGroupBox", 8, 138, 197, "The Plugin handles the following Data:");
    // Two lines of height for the longer caption, which FormCreate sets to wrap. The label then
    // ends at 138 + 30 = 168, above the memo at 170.
    c.back().Height = 30;
    c.push_back({.Kind = ckMemo, .Name = "Memo6", .Parent = "VisPluginInfoGroupBox", .Left = 8, .Top = 170,
                 .Width = 197, .Height = 70, .ReadOnly = true});
    return c;
}

std::vector<D> DSPPluginsPage()
{
    std::vector<D> c;
    AddPage(c, "TabSheet9", "DSP plugins", "DSPPluginsGroupBox", "DSP Plugins",
            {{"OnShow", "TabSheet9Show"}, {"OnHide", "TabSheet9Hide"}});
    AddGroupBox(c, "AvailableDSPPluginsGroupBox", "DSPPluginsGroupBox", 8, 16, 200, 248, "Available DSP Plugins");
    AddListBox(c, "ListBox3", "AvailableDSPPluginsGroupBox", 18, 184, 188, "ListBox3Click", "ListBox3DblClick");
    AddButton(c, "Button4", "AvailableDSPPluginsGroupBox", 8, 214, 56, "Start", "Button4Click");
    AddButton(c, "Button5", "AvailableDSPPluginsGroupBox", 68, 214, 56, "Stop", "Button5Click");
    AddButton(c, "Button6", "AvailableDSPPluginsGroupBox", 128, 214, 64, "Configure", "Button6Click");
    AddGroupBox(c, "DSPPluginInfoGroupBox", "DSPPluginsGroupBox", 214, 16, 213, 248, "Selected Plugin Information");
    AddGroupBox(c, "DSPModulesGroupBox", "DSPPluginInfoGroupBox", 6, 16, 201, 96, "Plugin Modules Information");
    AddLabel(c, "Label20", "DSPModulesGroupBox", 8, 20, 122, "Modules in Plugin : ");
    AddReadOnlyEdit(c, "Edit7", "DSPModulesGroupBox", 132, 18, 61);
    AddLabel(c, "Label21", "DSPModulesGroupBox", 8, 44, 185, "Current Module : ");
    // The two events do different work: OnSelect switches the loaded plug-in to the chosen module,
    // while OnChange just keeps the hint equal to the text.
    c.push_back({.Kind = ckComboBox, .Name = "ComboBox1", .Parent = "DSPModulesGroupBox", .Left = 8, .Top = 62,
                 .Width = 185, .Height = 22, .DropDownList = true,
                 .Events = {{"OnSelect", "ComboBox1Select"}, {"OnChange", "ComboBox1Change"}}});
    AddGroupBox(c, "DSPFileGroupBox", "DSPPluginInfoGroupBox", 6, 116, 201, 126, "Plugin DLL Information");
    AddLabel(c, "Label22", "DSPFileGroupBox", 8, 16, 185, "Plugin Format:");
    AddReadOnlyEdit(c, "Edit4", "DSPFileGroupBox", 8, 30, 185);
    AddLabel(c, "Label23", "DSPFileGroupBox", 8, 52, 185, "Plugin Name :");
    AddReadOnlyEdit(c, "Edit5", "DSPFileGroupBox", 8, 66, 185);
    AddLabel(c, "Label24", "DSPFileGroupBox", 8, 88, 185, "Plugin Version :");
    AddReadOnlyEdit(c, "Edit6", "DSPFileGroupBox", 8, 102, 185);
    return c;
}

std::vector<D> OptionsPage()
{
    std::vector<D> c;
    AddPage(c, "TabSheet8", "Options", "OptionsGroupBox", "Options", {{"OnShow", "TabSheet8Show"}});
    AddGroupBox(c, "GeneralOptionsGroupBox", "OptionsGroupBox", 8, 16, 419, 72, "General Options");
    c.push_back({.Kind = ckImage, .Name = "OptionsImage", .Parent = "GeneralOptionsGroupBox", .Left = 12, .Top = 20,
                 .Width = 40, .Height = 40});
    c.push_back({.Kind = ckCheckBox, .Name = "CheckBox1", .Parent = "GeneralOptionsGroupBox", .Left = 64, .Top = 20,
                 .Width = 160, .Height = 20, .Caption = "Always on Top", .Events = {{"OnClick", "CheckBox1Click"}}});
    c.push_back({.Kind = ckCheckBox, .Name = "CheckBox2", .Parent = "GeneralOptionsGroupBox", .Left = 64, .Top = 44,
                 .Width = 160, .Height = 20, .Caption = "Use freedb Support", .Events = {{"OnClick", "CheckBox2Click"}}});
    AddGroupBox(c, "BassOptionsGroupBox", "OptionsGroupBox", 8, 92, 419, 110, "BASS Audio Library Options");
    AddLabel(c, "Label25", "BassOptionsGroupBox", 8, 20, 110, "BASS CPU Usage :");
    AddLabel(c, "CPUUsageLabel", "BassOptionsGroupBox", 120, 20, 100, "0.00000");
    AddLabel(c, "Label26", "BassOptionsGroupBox", 8, 40, 110, "Buffer Length : ");
    AddLabel(c, "Label40", "BassOptionsGroupBox", 120, 40, 80, "");
    AddLabel(c, "Label27", "BassOptionsGroupBox", 204, 40, 120, "(Default=500 ms)");
    // The position is a buffer length in milliseconds, from 1 to 5000. TrackBar1Change turns it
    // into seconds and fills the empty Label40 above.
    c.push_back({.Kind = ckTrackBar, .Name = "TrackBar1", .Parent = "BassOptionsGroupBox", .Left = 8, .Top = 60,
                 .Width = 403, .Height = 40, .Min = 1, .Max = 5000, .Position = 1,
                 .PageSize = 1, .Events = {{"OnChange", "TrackBar1Change"}}});
    AddGroupBox(c, "InformationGroupBox", "OptionsGroupBox", 8, 206, 419, 58, "Information");
    AddButton(c, "Button7", "InformationGroupBox", 8, 22, 150, "Sound Device Info", "Button7Click");
    AddButton(c, "Button8", "InformationGroupBox", 166, 22, 150, "System Information", "Button8Click");
    return c;
}

std::vector<D> LinkStrip()
{
    std::vector<D> c;
    // The left edges and widths given here are provisional, since PlaceLinkStrip recomputes them
    // from the real text widths. The top and height stay as given: 318 lies below the page
    // control, which is 314 high.
    AddLabel(c, "Label28", "", 4, 318, 114, "Visit our Home Page at");
    AddLabel(c, "HomePageLabel", "", 118, 318, 104, "quorvel.example");
    c.back().Events = {{"OnClick", "HomePageLabelClick"}};
    AddLabel(c, "Label29", "", 222, 318, 100, ", Send your comments  at ");
    AddLabel(c, "CommentsLabel", "", 322, 318, 128, CommentsMailAddress);
    c.back().Events = {{"OnClick", "CommentsLabelClick"}};
    return c;
}

TFormDescription PreferencesDialogDescription()
{
    TFormDescription d;
    d.Name = "PreferencesDialogForm";
    d.Caption = "Preferences Dialog";
    d.Position = poScreenCenter;
    d.Width = 451;
    d.Height = 338;
    d.Borderless = false;
    d.Events = {{"OnCreate", "FormCreate"}, {"OnDestroy", "FormDestroy"}, {"OnShow", "FormShow"}, {"OnHide", "FormHide"}};
    d.Components.push_back({.Kind = ckPageControl, .Name = "PageControl1", .Width = 451, .Height = 314});
    // The pages in tab order.
    for (auto part : {AboutAndAudioAPIPages(), SkinsPage(), VisPluginsPage(), DSPPluginsPage()})
        d.Components.insert(d.Components.end(), part.begin(), part.end());
    // The sheet numbers do not follow the tab order. Help, Credits and What's New (sheets 6, 7 and
    // 4) come after the DSP page (sheet 9), and Options (sheet 8) is last, so moving a tab means
    // moving its part here and not renumbering it.
    std::vector<D> texts;
    AddTextPage(texts, "TabSheet6", "Help", "HelpGroupBox", "HelpMemo", "TabSheet6Show");
    AddTextPage(texts, "TabSheet7", "Credits", "CreditsGroupBox", "CreditsMemo", "TabSheet7Show");
    AddTextPage(texts, "TabSheet4", "What's New", "WhatsNewGroupBox", "WhatsNewMemo", "TabSheet4Show");
    for (auto part : {texts, OptionsPage(), LinkStrip()})
        d.Components.insert(d.Components.end(), part.begin(), part.end());
    return d;
}

// The bottom strip's texts and links one after the other, in a small font.
void PlaceLinkStrip(const TForm& Form)
{
    int left = 4;
    // The names are listed from left to right, and each label starts where the one before ends. If
    // the first text measures 100 and the second 80, the labels get widths 102 and 82, and the
    // third starts at 4 + 102 + 82 = 188.
    for (const char* name : {"Label28", "HomePageLabel", "Label29", "CommentsLabel"}) {
        // Neither this lookup nor the one for the inner QLabel is checked, so the names must be
        // labels of the description.
        auto* label = static_cast<TLabel*>(Form.FindComponent(name));
        QLabel* text = label->findChild<QLabel*>();
        QFont font = text->font();
        font.setPointSize(7);
        text->setFont(font);
        text->ensurePolished();  // a link's style sheet takes part in its font
        // The measure has to come after the font change and the polishing, or the label would be
        // sized for another font. The 2 extra pixels leave a little room beside the text.
        const int width = text->sizeHint().width() + 2;
        label->SetBounds(left, label->Top(), width, label->Height());
        left += width;
    }
}

// Blue underlined text with a hand cursor.
void MakeLink(TLabel& Label)
{
    // FormCreate calls this before PlaceLinkStrip, so that the style sheet is already set when the
    // strip is measured.
    auto* text = Label.findChild<QLabel*>();
    text->setStyleSheet("color: blue; text-decoration: underline;");
    text->setCursor(Qt::PointingHandCursor);
}

// A small loudspeaker.
void DrawOptionsPicture(TImage& Image)
{
    // The picture gets its size before anything is drawn; the coordinates below are fixed ones for
    // the 40 by 40 image of the Options page.
    Image.Picture().SetSize(Image.Width(), Image.Height());
    TCanvas& canvas = Image.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(Rect(0, 0, Image.Width(), Image.Height()));
    canvas.Brush.Color = 0x404040;
    canvas.FillRect(Rect(6, 14, 14, 26));
    // The cone is drawn as one-pixel columns that grow to the right around the middle line y = 20.
    // At x = 14 the reach is 2 and the column runs from 14 to 26, the height of the box beside it;
    // at x = 23 the reach is 11 and it runs from 5 to 35.
    for (int x = 14; x < 24; ++x) {
        const int reach = (x - 14) + 2;
        canvas.FillRect(Rect(x, 20 - reach - 4, x + 1, 20 + reach + 4));
    }
    canvas.Pen.Color = 0x404040;
    // Two sound waves, each an angle pointing right. For r = 6 the line goes from (29, 14) to the
    // tip (33, 20) and back to (29, 26); for r = 10 it goes through (31, 10), (35, 20) and (31,
    // 30).
    for (int r : {6, 10}) {
        canvas.MoveTo(26 + r / 2, 20 - r);
        canvas.LineTo(28 + r / 2 + 2, 20);
        canvas.LineTo(26 + r / 2, 20 + r);
    }
}

// Opens a web or mail address that the program built; nothing else is handed on.
void OpenLink(const std::string& Address)
{
    const QUrl url(QString::fromStdString(Address));
    // An address without a scheme, such as a bare host name, has an empty scheme here and opens
    // nothing, without a message. The address constants must therefore come with one, or have it
    // put in front as the mail handlers do.
    const QString scheme = url.scheme();
    if (url.isValid() && (scheme == "https" || scheme == "http" || scheme == "mailto"))
        QDesktopServices::openUrl(url);
}

} // namespace

TPreferencesDialogForm::TPreferencesDialogForm() : TForm(PreferencesDialogDescription()) {}

// Connects the description with this class: the first part ties component names to members, the
// second ties the handler names used in Events to methods. A new event needs its name in both the
// description and here. Components without a member, such as Label19 or FrontEndMemo, are reached
// through FindComponent instead.
void TPreferencesDialogForm::Bind(TFormBinder& b)
{
    b.Component("PageControl1", PageControl1);
    b.Component("TabSheet1", TabSheet1);
    b.Component("TabSheet2", TabSheet2);
    b.Component("TabSheet3", TabSheet3);
    b.Component("TabSheet4", TabSheet4);
    b.Component("TabSheet5", TabSheet5);
    b.Component("TabSheet6", TabSheet6);
    b.Component("TabSheet7", TabSheet7);
    b.Component("TabSheet8", TabSheet8);
    b.Component("TabSheet9", TabSheet9);
    b.Component("AboutGroupBox", AboutGroupBox);
    b.Component("HelpGroupBox", HelpGroupBox);
    b.Component("CreditsGroupBox", CreditsGroupBox);
    b.Component("WhatsNewGroupBox", WhatsNewGroupBox);
    b.Component("AboutMemo", AboutMemo);
    b.Component("HelpMemo", HelpMemo);
    b.Component("CreditsMemo", CreditsMemo);
    b.Component("WhatsNewMemo", WhatsNewMemo);
    b.Component("CurrentAPIDeveloperLabel", CurrentAPIDeveloperLabel);
    b.Component("CurrentAPINameLabel", CurrentAPINameLabel);
    b.Component("CurrentAPIVersionLabel", CurrentAPIVersionLabel);
    b.Component("CurrentAPIDLLLabel", CurrentAPIDLLLabel);
    b.Component("ListBox1", ListBox1);
    b.Component("ListBox2", ListBox2);
    b.Component("ListBox3", ListBox3);
    b.Component("SkinNameLabel", SkinNameLabel);
    b.Component("SkinFormatLabel", SkinFormatLabel);
    b.Component("RichEdit1", RichEdit1);
    b.Component("Button1", Button1);
    b.Component("Button2", Button2);
    b.Component("Button3", Button3);
    b.Component("Button4", Button4);
    b.Component("Button5", Button5);
    b.Component("Button6", Button6);
    b.Component("Button7", Button7);
    b.Component("Button8", Button8);
    b.Component("Edit1", Edit1);
    b.Component("Edit2", Edit2);
    b.Component("Edit3", Edit3);
    b.Component("Edit4", Edit4);
    b.Component("Edit5", Edit5);
    b.Component("Edit6", Edit6);
    b.Component("Edit7", Edit7);
    b.Component("Memo6", Memo6);
    b.Component("ComboBox1", ComboBox1);
    b.Component("CheckBox1", CheckBox1);
    b.Component("CheckBox2", CheckBox2);
    b.Component("CPUUsageLabel", CPUUsageLabel);
    b.Component("Label40", Label40);
    b.Component("TrackBar1", TrackBar1);
    b.Component("OptionsImage", OptionsImage);
    b.Component("HomePageLabel", HomePageLabel);
    b.Component("CommentsLabel", CommentsLabel);
    b.Component("SkinsMailLabel", SkinsMailLabel);

    // These strings must match the ones in the Events lists letter for letter; the form's own four
    // events come first, then the pages and the controls.
    b.Handler("FormCreate", &TPreferencesDialogForm::FormCreate);
    b.Handler("FormDestroy", &TPreferencesDialogForm::FormDestroy);
    b.Handler("FormShow", &TPreferencesDialogForm::FormShow);
    b.Handler("FormHide", &TPreferencesDialogForm::FormHide);
    b.Handler("TabSheet1Show", &TPreferencesDialogForm::TabSheet1Show);
    b.Handler("TabSheet2Show", &TPreferencesDialogForm::TabSheet2Show);
    b.Handler("TabSheet3Show", &TPreferencesDialogForm::TabSheet3Show);
    b.Handler("TabSheet3Hide", &TPreferencesDialogForm::TabSheet3Hide);
    b.Handler("TabSheet4Show", &TPreferencesDialogForm::TabSheet4Show);
    b.Handler("TabSheet5Show", &TPreferencesDialogForm::TabSheet5Show);
    b.Handler("TabSheet5Hide", &TPreferencesDialogForm::TabSheet5Hide);
    b.Handler("TabSheet6Show", &TPreferencesDialogForm::TabSheet6Show);
    b.Handler("TabSheet7Show", &TPreferencesDialogForm::TabSheet7Show);
    b.Handler("TabSheet8Show", &TPreferencesDialogForm::TabSheet8Show);
    b.Handler("TabSheet9Show", &TPreferencesDialogForm::TabSheet9Show);
    b.Handler("TabSheet9Hide", &TPreferencesDialogForm::TabSheet9Hide);
    b.Handler("ListBox2Click", &TPreferencesDialogForm::ListBox2Click);
    b.Handler("ListBox2DblClick", &TPreferencesDialogForm::ListBox2DblClick);
    b.Handler("Button3Click", &TPreferencesDialogForm::Button3Click);
    b.Handler("ListBox1Click", &TPreferencesDialogForm::ListBox1Click);
    b.Handler("ListBox1DblClick", &TPreferencesDialogForm::ListBox1DblClick);
    b.Handler("Button1Click", &TPreferencesDialogForm::Button1Click);
    b.Handler("Button2Click", &TPreferencesDialogForm::Button2Click);
    b.Handler("ListBox3Click", &TPreferencesDialogForm::ListBox3Click);
    b.Handler("ListBox3DblClick", &TPreferencesDialogForm::ListBox3DblClick);
    b.Handler("Button4Click", &TPreferencesDialogForm::Button4Click);
    b.Handler("Button5Click", &TPreferencesDialogForm::Button5Click);
    b.Handler("Button6Click", &TPreferencesDialogForm::Button6Click);
    b.Handler("ComboBox1Select", &TPreferencesDialogForm::ComboBox1Select);
    b.Handler("ComboBox1Change", &TPreferencesDialogForm::ComboBox1Change);
    b.Handler("CheckBox1Click", &TPreferencesDialogForm::CheckBox1Click);
    b.Handler("CheckBox2Click", &TPreferencesDialogForm::CheckBox2Click);
    b.Handler("TrackBar1Change", &TPreferencesDialogForm::TrackBar1Change);
    b.Handler("Button7Click", &TPreferencesDialogForm::Button7Click);
    b.Handler("Button8Click", &TPreferencesDialogForm::Button8Click);
    b.Handler("HomePageLabelClick", &TPreferencesDialogForm::HomePageLabelClick);
    b.Handler("CommentsLabelClick", &TPreferencesDialogForm::CommentsLabelClick);
    b.Handler("SkinsMailLabelClick", &TPreferencesDialogForm::SkinsMailLabelClick);
}

void TPreferencesDialogForm::FormCreate(QObject*)
{
    // These three texts come from the program and are set once. The What's New text comes from a
    // file and is read whenever its page is shown.
    AboutMemo->SetLines(AboutText());
    HelpMemo->SetLines(HelpText());
    CreditsMemo->SetLines(CreditsText());
    // Must come before PlaceLinkStrip below, which measures the links with their style sheet
    // applied.
    for (TLabel* link : {HomePageLabel, CommentsLabel, SkinsMailLabel})
        MakeLink(*link);
    // The cast is unchecked, so each name in this list must be a memo of the description. Long
    // lines then wrap at the width of the widget.
    for (const char* memo : {"AboutMemo", "HelpMemo", "CreditsMemo", "WhatsNewMemo", "FrontEndMemo", "SkinsNoteMemo",
                             "RichEdit1", "Memo6"})
        static_cast<TMemo*>(FindComponent(memo))->Widget()->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    static_cast<TLabel*>(FindComponent("Label19"))->findChild<QLabel*>()->setWordWrap(true);
    PlaceLinkStrip(*this);
    // The right-to-left layout puts the box on the right of its caption.
    CheckBox1->Widget()->setLayoutDirection(Qt::RightToLeft);
    CheckBox2->Widget()->setLayoutDirection(Qt::RightToLeft);
    DrawOptionsPicture(*OptionsImage);
    PageControl1->SetActivePage(TabSheet2);
    // The equalizer's visual area starts and stops the visualisation plug-in through these.
    StartVisPluginCommand = [this](QObject* Sender) { Button1Click(Sender); };
    // Like the start command, this captures the form itself, so it may not outlive the form;
    // FormDestroy clears both.
    StopVisPluginCommand = [this](QObject* Sender) { Button2Click(Sender); };
}

void TPreferencesDialogForm::FormDestroy(QObject*)
{
    // Both commands hold a pointer to this form. Left in place, a later call from the equalizer
    // would run a method of a destroyed object.
    StartVisPluginCommand = nullptr;
    StopVisPluginCommand = nullptr;
}

// A page's show and hide handlers also run when the dialog itself is shown and hidden.
void TPreferencesDialogForm::RunPageEvent(TTabSheet* Page, bool Shown)
{
    // A page need not have both events: the About page, for one, has no OnHide. An empty event is
    // skipped, since calling it would throw.
    const TNotifyEvent& event = Shown ? Page->OnShow : Page->OnHide;
    if (event)
        RunHandler([&] { event(Page); });
}

// Hiding the dialog makes the active page drop its path list, so showing it again has to run that
// page's OnShow. Otherwise the list box would show rows with no paths behind them.
void TPreferencesDialogForm::FormShow(QObject*) { RunPageEvent(PageControl1->ActivePage(), true); }

void TPreferencesDialogForm::FormHide(QObject*) { RunPageEvent(PageControl1->ActivePage(), false); }

// Gives the path behind the first selected row, or an empty string when no row is selected. It
// relies on row i of the list box standing for List[i], as ShowPathList sets it up. The second
// bound matters once a hide handler has cleared the list while the rows are still there.
std::string TPreferencesDialogForm::SelectedPath(const TListBox& ListBox, const std::vector<std::string>& List)
{
    for (int i = 0; i < ListBox.Count() && i < static_cast<int>(List.size()); ++i)
        if (ListBox.Selected(i))
            return List[static_cast<std::size_t>(i)];
    return {};
}

// Fills the list box with bare file names in the order of List, so that a row number is also an
// index into List. The row whose full path equals Selected exactly, letter case included, is
// marked; with no match this marks none.
void TPreferencesDialogForm::ShowPathList(TListBox& ListBox, const std::vector<std::string>& List,
                                          const std::string& Selected)
{
    ListBox.Clear();
    for (const std::string& path : List)
        ListBox.AddItem(ExtractFileName(path));
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i] == Selected) {
            ListBox.SetItemIndex(static_cast<int>(i));
            // SelectedPath asks for the selected state, so making the row the current item is not
            // enough.
            ListBox.SetSelected(static_cast<int>(i), true);
            break;
        }
}

// ---- Program texts

void TPreferencesDialogForm::ShowProgramText(TGroupBox& GroupBox) { GroupBox.SetCaption(ProgramVersionCaption); }

// The memo was filled in FormCreate, so showing the page just sets the caption. The same goes for
// the Help and Credits pages.
void TPreferencesDialogForm::TabSheet1Show(QObject*) { ShowProgramText(*AboutGroupBox); }

void TPreferencesDialogForm::TabSheet6Show(QObject*) { ShowProgramText(*HelpGroupBox); }

void TPreferencesDialogForm::TabSheet7Show(QObject*) { ShowProgramText(*CreditsGroupBox); }

void TPreferencesDialogForm::TabSheet4Show(QObject*)
{
    ShowProgramText(*WhatsNewGroupBox);
    const std::string path = ShippedPath("What's New.txt");
    std::vector<std::string> lines;
    // The size limit keeps a huge file from being loaded into the memo.
    const TextReadResult read = ReadTextLines(path, lines, MaxOutsideTextFileSize);
    // The exception leaves before SetLines, so after a failed read the memo keeps the lines it
    // had.
    if (read != TextReadResult::Ok)
        throw EFOpenError("Cannot open file " + path + (read == TextReadResult::TooLarge ? ". File too large" : ""));
    WhatsNewMemo->SetLines(lines);
}

// ---- Audio API

void TPreferencesDialogForm::TabSheet2Show(QObject*)
{
    // Copied anew at each showing, so the page follows a change of the current audio API.
    CurrentAPIDeveloperLabel->SetCaption(CurrentAudioAPI.APIDeveloper);
    CurrentAPINameLabel->SetCaption(CurrentAudioAPI.APIName);
    CurrentAPIVersionLabel->SetCaption(CurrentAudioAPI.APIVersion);
    CurrentAPIDLLLabel->SetCaption(CurrentAudioAPI.APIDLL);
}

// ---- Skins

void TPreferencesDialogForm::TabSheet3Show(QObject*)
{
    // The search appends to the list, so without this a second showing would list every skin
    // twice.
    SkinList.clear();
    // "Skins" names the program's skins folder whatever the letter case of its name. The
    // program folder's own skins come with the shipped ones, a skin of its own hiding the
    // shipped skin of that name.
    SkinsFolder = ShippedPath("Skins");
    // ListSubfolders returns plain files as well as folders, so every entry of a skins folder gets
    // a row, whatever it is.
    SearchFolders(ShippedFolders("Skins"), ListSubfolders, SkinList);
    // The saved skin is kept as folder and name, and the two are joined to give a path that can be
    // compared with the list.
    ShowPathList(*ListBox2, SkinList, JoinPath(DeckForm->SavedSkinsFolder.str(), DeckForm->SavedSkinName.str()));
    // Called directly so that the information beside the list fits the marked row, or shows that
    // there is none.
    ListBox2Click(this);
}

void TPreferencesDialogForm::TabSheet3Hide(QObject*) { SkinList.clear(); }

void TPreferencesDialogForm::ListBox2Click(QObject*)
{
    const std::string path = SelectedPath(*ListBox2, SkinList);
    std::string folder, name;
    SplitSkinPath(path, folder, name);
    SkinNameLabel->SetCaption(name);
    // The type is looked up only for a selected skin; with an empty path GetSkinType is not
    // called.
    SkinFormatLabel->SetCaption(SkinFormatText(path.empty() ? 2 : GetSkinType(path)));
    RichEdit1->Clear();
    std::vector<std::string> comments;
    // The readme is found whatever its letter case. No selection, no such file, a failed read and
    // a file over the size limit all end in the same replacement line, which also discards lines
    // that a failed read may have left.
    const auto readme = path.empty() ? std::nullopt : ResolveFileIgnoringCase(path, "Readme.txt");
    if (!readme || ReadTextLines(*readme, comments, MaxOutsideTextFileSize) != TextReadResult::Ok)
        comments = {"No comment found."};
    RichEdit1->SetLines(comments);
}

void TPreferencesDialogForm::ListBox2DblClick(QObject* Sender) { Button3Click(Sender); }

void TPreferencesDialogForm::Button3Click(QObject*)
{
    const std::string path = SelectedPath(*ListBox2, SkinList);
    if (path.empty())
        return;
    // This writes the global SkinsFolder and SkinName. The folder must be set too, since the list
    // is gathered from several folders while TabSheet3Show left SkinsFolder at a single one.
    SplitSkinPath(path, SkinsFolder, SkinName);
    DeckForm->SavedEQVisible = EqualizerFormSkinned->Visible();
    DeckForm->SavedPLVisible = PlayListEditorForm->Visible();
    // The positions are saved before the skin is switched and loaded back after it, then applied
    // to the controls. The snap checks come last because they have to see the windows after those
    // steps. Keep this order.
    DeckForm->SaveFromAllFormsControlsPositions();
    DeckForm->SelectSkin();
    DeckForm->LoadFromAllFormsControlsPositions();
    DeckForm->SetControlsToNewPositions();
    EqualizerFormSkinned->CheckIfEQFormIsSnappedToOtherForm();
    PlayListEditorForm->CheckIfPLFormIsSnappedToOtherForm();
    SoniqueVisPluginRenderingForm->CheckIfVisFormIsSnappedToOtherForm();
}

// ---- Options

void TPreferencesDialogForm::TabSheet8Show(QObject*)
{
    // The controls are set from DeckForm at each showing, and their handlers write back to it at
    // once: the dialog has no OK or Cancel step.
    CheckBox1->SetChecked(DeckForm->AlwaysOnTop);
    CheckBox2->SetChecked(DeckForm->UseFreedb);
    TrackBar1->SetPosition(DeckForm->SavedBufferLengthMs);
    TrackBar1->SetFrequency(500);
}

void TPreferencesDialogForm::CheckBox1Click(QObject*) { DeckForm->AlwaysOnTop = CheckBox1->Checked(); }

void TPreferencesDialogForm::CheckBox2Click(QObject*) { DeckForm->UseFreedb = CheckBox2->Checked(); }

void TPreferencesDialogForm::TrackBar1Change(QObject*)
{
    // The slider counts milliseconds and BufferLength holds seconds, so 500 becomes 0.5. It is set
    // before AudioSetBufferLength, which takes no argument. The caption and the saved value read
    // BufferLength again after that call, so they follow a change the call may make.
    BufferLength = TrackBar1->Position() / 1000.0L;
    AudioSetBufferLength();
    Label40->SetCaption(BufferLengthText(BufferLength) + " ms");
    // A length that is no number leaves the saved one as it was.
    const long double ms = BufferLength * 1000;
    // Rounding undoes the small error of dividing and multiplying by 1000, where a plain cast
    // would cut 122.9999 to 122. The slider's highest value, 5000, fits well into 16 bits.
    if (std::isfinite(ms))
        DeckForm->SavedBufferLengthMs = static_cast<std::int16_t>(Round(static_cast<double>(ms)));
}

void TPreferencesDialogForm::Button7Click(QObject*)
{
    // Comes first so that the text shown below is read after the device was asked.
    AudioGetDeviceInfo();
    MessageDlg("BASS INFO", DeviceInfoText);
}

void TPreferencesDialogForm::Button8Click(QObject*) { SystemInfoForm->ShowModal(); }

// ---- Links

void TPreferencesDialogForm::HomePageLabelClick(QObject*) { OpenLink(HomePageAddress); }

// The constant is a bare mail address, also used as the label's caption; the prefix gives it the
// scheme that OpenLink asks for.
void TPreferencesDialogForm::CommentsLabelClick(QObject*) { OpenLink(std::string("mailto:") + CommentsMailAddress); }

void TPreferencesDialogForm::SkinsMailLabelClick(QObject*) { OpenLink(std::string("mailto:") + SkinsMailAddress); }

// ---- Plug-ins

void TPreferencesDialogForm::FindPlugins(const std::string& Folder, const std::string& Mask,
                                         std::vector<std::string>& List)
{
    // Looks in every plug-in folder and one level below it: a/b.svp is found, a/b/c.svp is not. A
    // plug-in that an earlier folder holds under the same relative path is listed once. The mask
    // is captured by reference, which is fine because the search runs before this method returns.
    SearchFolders(PluginFolders(Folder), [&](const std::string& folder, std::vector<std::string>& found) {
        FindFilesInFolderAndSubfolders(folder, Mask, found);
    }, List);
}

void TPreferencesDialogForm::TabSheet5Show(QObject*)
{
    // FindPlugins appends, so the list has to be empty before it.
    VisPluginList.clear();
    FindPlugins("VisPlugins", "*.svp", VisPluginList);
    ShowPathList(*ListBox1, VisPluginList, DeckForm->SavedVisPluginFile);
}

void TPreferencesDialogForm::TabSheet5Hide(QObject*) { VisPluginList.clear(); }

// Brings the dialog up on a given page when it is hidden, as it can be when the equalizer starts a
// plug-in. A dialog that is already open keeps the page the user is on.
void TPreferencesDialogForm::ShowOnPage(TTabSheet* Page)
{
    if (Visible())
        return;
    show();
    PageControl1->SetActivePage(Page);
}

void TPreferencesDialogForm::ListBox1Click(QObject*)
{
    const std::string path = SelectedPath(*ListBox1, VisPluginList);
    // Without a selected row the current plug-in and the shown information stay as they are.
    if (!path.empty()) {
        CurrentVisPluginPath = path;
        QueryVisPluginPath = path;
        // The query takes its file from QueryVisPluginPath and leaves its answers in the Queried
        // variables, which the next call shows. The path must be set before it and the display
        // must come after it.
        QueryVisPlugin();
        ShowVisPluginInfo();
    }
    // Runs with or without a selection, so the saved file is the current plug-in in either case.
    // Choosing a row starts nothing; that is left to Button1Click.
    DeckForm->SavedVisPluginFile = CurrentVisPluginPath;
}

void TPreferencesDialogForm::ListBox1DblClick(QObject* Sender)
{
    // Makes the clicked row the current plug-in first, since Button1Click starts whatever
    // CurrentVisPluginPath names.
    ListBox1Click(Sender);
    Button1Click(Sender);
}

void TPreferencesDialogForm::Button1Click(QObject*)
{
    // The equalizer can call this without any click in the list, so the query path is taken from
    // the current plug-in again.
    QueryVisPluginPath = CurrentVisPluginPath;
    QueryVisPlugin();
    ShowVisPluginInfo();
    // A refused file returns early, before the effects mode or the visualisation window is
    // touched.
    if (!IsSoniqueVisPluginFile(CurrentVisPluginPath)) {
        ShowMessage("Error: The plugin's extension is not .svp. \rSelect new plugin :");
        ClearVisPluginInfo();
        ShowOnPage(TabSheet5);
        return;
    }
    VisualEffectsMode = 3;
    // Repainted after the mode was set, so that the equalizer's visual area is drawn for the new
    // mode.
    EqualizerFormSkinned->EQDiagramImageCanvas->repaint();
    // Showing the window loads and starts the plug-in.
    SoniqueVisPluginRenderingForm->hide();
    // Hiding first makes this a real change from hidden to shown even when the window was open.
    // Without it, a plug-in picked while another runs would not be loaded.
    SoniqueVisPluginRenderingForm->show();
    // The host leaves this null when no plug-in is loaded, which is how a failed start is noticed
    // here. The window is hidden again so that it does not stay open empty.
    if (!CurrentVisPluginInfo) {
        SoniqueVisPluginRenderingForm->hide();
        ShowMessage(CurrentVisPluginPath + " was not found.");
        ClearVisPluginInfo();
    }
}

void TPreferencesDialogForm::Button2Click(QObject*)
{
    // No stop function is called here: stopping relies on the window being hidden, just as
    // starting relies on it being shown. The current path is kept, so the start button can run the
    // same plug-in again.
    SoniqueVisPluginRenderingForm->hide();
    ClearVisPluginInfo();
}

void TPreferencesDialogForm::ShowVisPluginTexts(const TVisPluginInfoTexts& Texts)
{
    Edit1->SetText(Texts.Format);
    Edit2->SetText(Texts.Name);
    Edit3->SetText(Texts.Version);
    Memo6->SetLines(Texts.Data);
}

void TPreferencesDialogForm::ShowVisPluginInfo()
{
    // Shows what the last QueryVisPlugin left behind, so the query has to run before this; the
    // path shown is the queried one, not that of a running plug-in.
    ShowVisPluginTexts(
        VisPluginInfoTexts(QueryVisPluginPath, QueriedVisPluginName, QueriedVisPluginVersion, QueriedVisPluginFlags));
}

void TPreferencesDialogForm::ClearVisPluginInfo() { ShowVisPluginTexts(NoVisPluginInfoTexts()); }

void TPreferencesDialogForm::TabSheet9Show(QObject*)
{
    DSPPluginList.clear();
    // The mask ignores letter case and so accepts the same names as the DSP host's own check, for
    // example DSP_Echo.SO.
    FindPlugins("DSPPlugins", "dsp_*.so", DSPPluginList);
    ShowPathList(*ListBox3, DSPPluginList, DeckForm->SavedDSPPluginFile);
}

void TPreferencesDialogForm::TabSheet9Hide(QObject*) { DSPPluginList.clear(); }

void TPreferencesDialogForm::ListBox3Click(QObject*)
{
    const std::string path = SelectedPath(*ListBox3, DSPPluginList);
    // Without a selection nothing is queried, and the file saved below is the current one again.
    if (!path.empty()) {
        CurrentDSPPluginPath = path;
        QueryDSPPluginPath = path;
        // Opens the library just to read its description and module names, then closes it. It does
        // not go through the host's loaded plug-in, so one that is running keeps running.
        QueryDSPPlugin();
        ShowDSPPluginInfo();
    }
    DeckForm->SavedDSPPluginFile = CurrentDSPPluginPath;
}

void TPreferencesDialogForm::ListBox3DblClick(QObject* Sender)
{
    // Sets the current path from the clicked row before the start below uses it.
    ListBox3Click(Sender);
    Button4Click(Sender);
}

void TPreferencesDialogForm::Button4Click(QObject*)
{
    // The running plug-in is taken out of the audio engine first, while its library is still
    // loaded.
    if (DSPPluginEnabled)
        AudioRemoveDSPPlugin();
    QueryDSPPluginPath = CurrentDSPPluginPath;
    QueryDSPPlugin();
    ShowDSPPluginInfo();
    // In this branch the earlier plug-in is not stopped. If it is still enabled, the install step
    // at the end puts it back into the engine.
    if (!IsWinampDSPPluginFile(CurrentDSPPluginPath)) {
        ShowMessage("Error: The plugin is not a WinAmp DSP Plugin. \rSelect new plugin :");
        ClearDSPPluginInfo();
        ShowOnPage(TabSheet9);
    } else {
        StopDSP();
        // Loads the library, selects module 0 and initialises it. It reads CurrentDSPPluginPath,
        // not the query path.
        StartDSP();
        // Null means that the library did not load, or that its header or its first module did not
        // pass the host's checks.
        if (!SelectedDSPModule) {
            StopDSP();
            ShowMessage(CurrentDSPPluginPath + " was not found.");
            ClearDSPPluginInfo();
        }
    }
    // The host sets this flag from whether a module is initialised, so a module whose Init
    // reported an error is not installed.
    if (DSPPluginEnabled)
        AudioInstallDSPPlugin();
    // Comes last because it stores the path together with the enabled flag, and the flag is final
    // only now.
    SaveDSPSettings(*DeckForm);
}

void TPreferencesDialogForm::Button5Click(QObject*)
{
    // Has to come before StopDSP, which clears DSPPluginEnabled while unloading; the other way
    // round the removal would be skipped. The DSP host also calls this handler, with a null
    // sender, to stop a module that kept faulting or did not return.
    if (DSPPluginEnabled)
        AudioRemoveDSPPlugin();
    StopDSP();
    ClearDSPPluginInfo();
    // The flag is cleared by now, so the file stays saved but marked as not enabled.
    SaveDSPSettings(*DeckForm);
}

// Does nothing unless a module is initialised; a module without a Config entry is skipped as well.
void TPreferencesDialogForm::Button6Click(QObject*) { ConfigDSPModule(); }

void TPreferencesDialogForm::ComboBox1Select(QObject*)
{
    // The old module must quit while SelectedDSPModule still points to it, because the next call
    // replaces that pointer. InitDSPModule also refuses to run as long as a module counts as
    // initialised.
    QuitDSPModule();
    // The item index serves as the module index, since ShowDSPPluginInfo lists the modules in
    // their order in the library: the third item asks for module 2. With no library loaded the
    // selection becomes null and the next call starts nothing.
    SelectDSPModule(ComboBox1->ItemIndex(), MainWindowHandle);
    InitDSPModule();
}

// The hint carries the whole module name, which may be longer than the box is wide.
void TPreferencesDialogForm::ComboBox1Change(QObject*) { ComboBox1->SetHint(ComboBox1->Text()); }

void TPreferencesDialogForm::ShowDSPPluginInfo()
{
    // Shows the result of the last QueryDSPPlugin, so that call has to come first.
    Edit4->SetText(DSPPluginFormatText(QueryDSPPluginPath));
    Edit5->SetText(QueriedDSPPluginDescription);
    Edit6->SetText(DSPPluginVersionText(QueriedDSPPluginVersion));
    Edit7->SetText(IntToStr(QueriedDSPModuleCount));
    // Keeps the iterator below inside the array of 100 names. With a count of 2, just the first
    // two names become items; the rest of the array is empty text.
    const int count = std::clamp<int>(QueriedDSPModuleCount, 0, MaxDSPModules);
    ComboBox1->SetItems({QueriedDSPModuleNames.begin(), QueriedDSPModuleNames.begin() + count});
    // Module 0 is also the one that LoadDSPPlugin selects, so the box agrees with a plug-in that
    // has just been started.
    ComboBox1->SetItemIndex(0);
    ComboBox1->SetHint(ComboBox1->Text());
}

void TPreferencesDialogForm::ClearDSPPluginInfo()
{
    Edit4->SetText(InfoNotAvailable);
    Edit5->SetText(InfoNotAvailable);
    Edit6->SetText("0");
    Edit7->SetText("0");
    // A single placeholder item replaces the module names, so the box does not go on offering
    // modules of a plug-in that was stopped or refused.
    ComboBox1->SetItems({InfoNotAvailable});
    ComboBox1->SetItemIndex(0);
    ComboBox1->SetHint(InfoNotAvailable);
}
