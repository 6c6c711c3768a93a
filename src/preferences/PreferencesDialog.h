#pragma once
// The preferences dialog: program and audio back-end information, skins, visualisation and DSP
// plug-ins, options and the help pages. It keeps no settings of its own: every change goes at
// once into the deck's settings block or the shared state of the engine, skins and plug-ins.
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"
#include "preferences/PreferencesTexts.h"

#include <string>
#include <vector>

class TPreferencesDialogForm : public TForm {
public:
    TPreferencesDialogForm();

    TPageControl* PageControl1;
    TTabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7, *TabSheet8,
        *TabSheet9;
    TGroupBox *AboutGroupBox, *HelpGroupBox, *CreditsGroupBox, *WhatsNewGroupBox;
    TMemo *AboutMemo, *HelpMemo, *CreditsMemo, *WhatsNewMemo;
    TLabel *CurrentAPIDeveloperLabel, *CurrentAPINameLabel, *CurrentAPIVersionLabel, *CurrentAPIDLLLabel;
    TListBox *ListBox1, *ListBox2, *ListBox3;
    TLabel *SkinNameLabel, *SkinFormatLabel;
    TMemo* RichEdit1;
    TButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8;
    TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    TMemo* Memo6;
    TComboBox* ComboBox1;
    TCheckBox *CheckBox1, *CheckBox2;
    TLabel *CPUUsageLabel, *Label40;
    TTrackBar* TrackBar1;
    TImage* OptionsImage;
    TLabel *HomePageLabel, *CommentsLabel, *SkinsMailLabel;

    // Full paths of the lines of ListBox2, ListBox1 and ListBox3, while their page is shown.
    std::vector<std::string> SkinList, VisPluginList, DSPPluginList;

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormHide(QObject* Sender);
    void TabSheet1Show(QObject* Sender);
    void TabSheet2Show(QObject* Sender);
    void TabSheet3Show(QObject* Sender);
    void TabSheet3Hide(QObject* Sender);
    void TabSheet4Show(QObject* Sender);
    void TabSheet5Show(QObject* Sender);
    void TabSheet5Hide(QObject* Sender);
    void TabSheet6Show(QObject* Sender);
    void TabSheet7Show(QObject* Sender);
    void TabSheet8Show(QObject* Sender);
    void TabSheet9Show(QObject* Sender);
    void TabSheet9Hide(QObject* Sender);

    // Skins.
    void ListBox2Click(QObject* Sender);
    void ListBox2DblClick(QObject* Sender);
    void Button3Click(QObject* Sender);

    // Visualisation plug-ins.
    void ListBox1Click(QObject* Sender);
    void ListBox1DblClick(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void ShowVisPluginInfo();
    void ClearVisPluginInfo();

    // DSP plug-ins.
    void ListBox3Click(QObject* Sender);
    void ListBox3DblClick(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void ComboBox1Select(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void ShowDSPPluginInfo();
    void ClearDSPPluginInfo();

    // Options.
    void CheckBox1Click(QObject* Sender);
    void CheckBox2Click(QObject* Sender);
    void TrackBar1Change(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);

    // Links.
    void HomePageLabelClick(QObject* Sender);
    void CommentsLabelClick(QObject* Sender);
    void SkinsMailLabelClick(QObject* Sender);

protected:
    void Bind(TFormBinder& binder) override;

private:
    // The full path of ListBox's selected line in List; empty when no line is selected.
    static std::string SelectedPath(const TListBox& ListBox, const std::vector<std::string>& List);
    // Fills ListBox with the last path element of each entry and selects the entry equal to
    // Selected (exactly, letter case included).
    static void ShowPathList(TListBox& ListBox, const std::vector<std::string>& List, const std::string& Selected);
    // The plug-in files matching Mask in the program's plug-in folders of that name and their
    // direct sub-folders, the program folder's own hiding a shipped one of the same place.
    static void FindPlugins(const std::string& Folder, const std::string& Mask, std::vector<std::string>& List);
    // The page's show or hide handler, as the page control runs it.
    static void RunPageEvent(TTabSheet* Page, bool Shown);
    void ShowProgramText(TGroupBox& GroupBox);
    void ShowVisPluginTexts(const TVisPluginInfoTexts& Texts);
    // Shows the dialog on that page when it is hidden.
    void ShowOnPage(TTabSheet* Page);
};

extern TPreferencesDialogForm* PreferencesDialogForm;
