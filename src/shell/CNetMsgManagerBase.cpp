/*
 * Gives both events an empty default, so a receiver overrides just what it needs.
 */
#include "shell/CNetMsgManagerBase.h"

CNetMsgManagerBase::~CNetMsgManagerBase() = default;

int CNetMsgManagerBase::HandleNetMsg(unsigned short, char*, int) { return 0; }

void CNetMsgManagerBase::HandleUserOffLine() {}
