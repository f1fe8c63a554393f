#pragma once

// Which version of the system the program runs on. Every predicate asks the system afresh and
// answers False when the query fails.
class clsWinVerMin
{
public:
    bool IsWin95() const;
    bool IsWinNT4() const;
    bool IsWinNTPlus() const;
    bool IsWin2000() const;
    bool IsWin2000Plus() const;
    bool IsWinXP() const;
    bool IsWinVista() const;
    bool IsWinVistaPlus() const;
};
