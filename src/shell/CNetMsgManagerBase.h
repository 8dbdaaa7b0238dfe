#pragma once
// The receiver of game-server messages: a screen that takes them derives from its layer first
// and from this second. The message manager keeps one current receiver (not owned) and calls it
// on the main thread under its lock.
class CNetMsgManagerBase {
public:
    virtual ~CNetMsgManagerBase();
    // One message: its id, the body after the application header (null when none) and the
    // body's length. The base ignores it and answers 0.
    virtual int HandleNetMsg(unsigned short id, char* data, int length);
    // The connection to the game server was lost.
    virtual void HandleUserOffLine();
};
