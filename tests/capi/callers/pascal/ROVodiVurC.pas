{ An external unit over ROVodiVur's C interface: every function cdecl. }
unit ROVodiVurC;

interface

procedure ROVodiVurGetVer(pszVer: PAnsiChar; nSize: Cardinal); cdecl;
    external 'ROVodiVur' name 'ROVodiVurGetVer';

implementation

end.
