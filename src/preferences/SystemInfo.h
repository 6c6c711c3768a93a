#pragma once
// The system information dialog: processor, operating system and physical memory.
#include "platform/ui/Forms.h"

#include <string>

class TSystemInfoForm : public TForm {
public:
    TSystemInfoForm();

    TLabel *Label2, *Label4, *Label6, *Label8;
    TButton* Button1;
    // The folder below which the system's description files are read.
    std::string SystemRoot = "/";

    void FormShow(QObject* Sender);
    void Button1Click(QObject* Sender);

protected:
    void Bind(TFormBinder& binder) override;
};

extern TSystemInfoForm* SystemInfoForm;
