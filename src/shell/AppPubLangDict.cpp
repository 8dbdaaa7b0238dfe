/*
 * Points three shared text pointers at string literals for the app's current language. The
 * literals live as long as the program, so nothing is freed when a pointer is changed, but a copy
 * of a pointer taken earlier keeps the old language.
 */
#include "shell/AppPubLangDict.h"

#include "shell/LanguageCodes.h"

// English stands here until initAppPubLangDict runs.
const char* Ln_Rank_MaxNewName = "Username is too long，please re-enter";
const char* Ln_Rank_EmptyNewName = "Username can not be empt";
const char* Ln_Rank_Loading = "Loading...";

void initAppPubLangDict() {
    switch (getCurrentLanguageEx()) {
        case LANGUAGE_EX_CHINESE:
            Ln_Rank_MaxNewName = "输入的数值过大，请重新输入";
            Ln_Rank_EmptyNewName = "名字不能为空";
            Ln_Rank_Loading = "加载中，请稍候...";
            break;
        case LANGUAGE_EX_TRADITIONAL_CHINESE:
            Ln_Rank_MaxNewName = "輸入的數值過大，請重新輸入";
            Ln_Rank_EmptyNewName = "名字不能為空";
            Ln_Rank_Loading = "加載中，請稍候...";
            break;
        case LANGUAGE_EX_JAPANESE:
            Ln_Rank_MaxNewName = "入力の数値が大きすぎるため、再入力してください。";
            Ln_Rank_EmptyNewName = "名前は空にしないでください";
            Ln_Rank_Loading = "ローディーング中、少々お待ちください";
            break;
        // Assigning English again lets a repeated call switch back from another language.
        default:
            Ln_Rank_MaxNewName = "Username is too long，please re-enter";
            Ln_Rank_EmptyNewName = "Username can not be empt";
            Ln_Rank_Loading = "Loading...";
            break;
    }
}
