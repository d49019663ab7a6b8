#include "ShowDlg.h"

#include "Forms.h"
#include "frmDlg.h"

QPointer<frmDlg>& TheDlg() {
    static QPointer<frmDlg> dlg;
    return dlg;
}

namespace {

// Texts break lines with CR LF; the label breaks at LF.
QString ShownText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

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
    dlg->Label2->setText(ShownText(text));
    platform::forms::Show(QStringLiteral("frmDlg"));
    if (isNew) {
        dlg->CentreOnScreen();  // again, now that the window has its frame
    }
}
