// The window's language: its texts are written in Chinese, which is also what it shows
// under C, C.UTF-8 and any Chinese locale; under any other language it shows them in
// English. Only what the user sees is translated: the model keeps the program's own
// texts, so behaviour and figures never depend on the language.
#pragma once

#include <QString>
#include <string>

class QCoreApplication;
class QLocale;

namespace sweep {

// Loads the English texts when the locale's language (the system's, unless given) is
// neither Chinese nor C, and Qt's own texts for its standard buttons in the language the
// window shows; returns whether it loaded the English texts.
bool InstallTranslation(QCoreApplication& app);
bool InstallTranslation(QCoreApplication& app, const QLocale& locale);
// Back to the texts as written, Qt's own included.
void RemoveTranslation();

// A text of the program (UTF-8 Chinese) in the user's language.
QString Tr(const char* text);
// A text with a count in it (%n), in the user's language and in the count's grammatical
// number; count is a figure as the model holds it.
QString TrCount(const char* text, const QString& count);
// The same for a text of the program in its code page, such as a status the model holds.
QString TrText(const std::string& text);

}  // namespace sweep
