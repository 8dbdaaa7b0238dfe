/* Keeps libgame.so buildable before any library source exists. */
int engine_anchor_symbol = 0;
