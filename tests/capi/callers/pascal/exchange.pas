{ The demo's exchanges through the C interface, from Free Pascal (Delphi mode). }
program exchange;

uses ROVodiVurC, SysUtils;

var
    version: array[0..15] of AnsiChar;
begin
    if ParamCount <> 1 then begin
        WriteLn(ErrOutput, 'usage: capi_pascal_caller WORK_DIR');
        Halt(2);
    end;
    ROVodiVurGetVer(@version[0], SizeOf(version));
    WriteLn('interface version ', PAnsiChar(@version[0]));
    if StrComp(PAnsiChar(@version[0]), '3.00') <> 0 then Halt(1);
end.
