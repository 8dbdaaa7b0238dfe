#pragma once
// Texts of the name entry of the rank pages, in the app's language (getCurrentLanguageEx).
// Filled by initAppPubLangDict; main thread.
extern const char* Ln_Rank_MaxNewName;
extern const char* Ln_Rank_EmptyNewName;
extern const char* Ln_Rank_Loading;

void initAppPubLangDict();
