#pragma once

class QLocale;

// Qt's own texts (the save and print dialogs, the overwrite question, the
// fields' context menu) in the language of the given locale, from Qt's
// installed translations, and in Czech the few texts of those dialogs that
// Qt's Czech catalogue lacks. A translation installed earlier is replaced.
// Returns false, and leaves Qt's texts in English, when there is none for that
// language.
bool installQtTranslations(const QLocale &locale);
