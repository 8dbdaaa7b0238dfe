#pragma once
// Feature switches, from the app's Java part and from its version-type string.

// From the Java part; each is on when the Java part cannot answer.
bool PUB_IsShowShare();
bool PUB_IsShowFeedBack();
bool PUB_IsShowRealNameRegistration();
bool PUB_IsShowContactInformation();
// 0 the social-sharing kit, 1 the Java part's own share, 2 the system share; 0 when unknown.
int PUB_UseShareMode();

// From the version-type string.
bool PUB_ShowLoginBtn();
// The games beyond the aeroplane chess.
bool PUB_ShowMoreHiddenGame();
bool PUB_ShowAdsBtn();

// Fixed in this app.
int PUB_getAppLocal();         // the build region: 1
int PUB_isShowUserProtocol();  // 1
int PUB_VykCheckNetRight();    // 1
int PUB_isInitJfSDK();         // 1
int PUB_isShowFriendSystem();  // 0
int PUB_IsShowMoreApp();       // 0
int PUB_VykGetJfConfig();      // 0
int PUB_IsShowAds(int flag);   // flag
