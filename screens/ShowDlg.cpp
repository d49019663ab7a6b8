#include "screens/ShowDlg.h"

#include "platform/FormRegistry.h"
#include "platform/Label.h"
#include "screens/frmDlg.h"

QPointer<frmDlg>& TheDlg() {
    static QPointer<frmDlg> dlg;
    return dlg;
}

void ShowDlg(const QString& text, const QString& title) {
    QPointer<frmDlg>& dlg = TheDlg();
    // A panel closed some other way (the window manager) is on its way out: build a new one.
    if (dlg && platform::forms::Find(QStringLiteral("frmDlg")) != dlg) {
        dlg = nullptr;
    }
    const bool isNew = !dlg;
    if (isNew) {
        dlg = qobject_cast<frmDlg*>(platform::forms::Load(QStringLiteral("frmDlg")));
        if (!dlg) {
            return;
        }
    }
    dlg->Label1->setText(title);
    dlg->Label2->setText(platform::DisplayText(text));
    platform::forms::Show(QStringLiteral("frmDlg"));
    if (isNew) {
        dlg->CentreOnScreen();  // again, now that the window has its frame
    }
}
