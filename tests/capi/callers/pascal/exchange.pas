{ The demo's legacy and IX exchanges through the C interface, from Free Pascal (Delphi
  mode): the requests must be the rovodivur tool's bytes (files in the folder of the
  argument, with the field key), the answers must read back. Run from the repository root
  (RunCaller.cmake). }
program exchange;

uses ROVodiVurC, SysUtils;

const
    DictPath = 'examples/trading_session.xml';
    { GBK texts of the demo. }
    GbkZhangsan = #$d5#$c5#$c8#$fd;
    GbkLoginOk = #$b5#$c7#$c2#$bc#$b3#$c9#$b9#$a6;
    GbkQueryOk = #$b2#$e9#$d1#$af#$b3#$c9#$b9#$a6;
    GbkPufa = #$c6#$d6#$b7#$a2#$d2#$f8#$d0#$d0;
    GbkFilled = #$d2#$d1#$b3#$c9;
    GbkQuote = #$d0#$d0#$c7#$e9;

type
    ECallFailed = class(Exception);
    TText = array[0..63] of AnsiChar;

var
    Work: string;
    { Every handle of the run, destroyed at its end whatever failed. }
    Dict, IxDict, Cache, Cookies, Host, Node, IxHost, IxNode, IxReply: HROVodiVur;

{ A call that must succeed; h is the handle whose last error explains a failure. }
procedure Call(h: HROVodiVur; status: LongInt; const what: string);
var
    last: LongInt;
    text: PAnsiChar;
    offset: Int64;
begin
    if status = ROVODIVUR_OK then Exit;
    ROVodiVurLastError(h, last, text, offset);
    raise ECallFailed.CreateFmt('%s: status %d: %s (offset %d)', [what, status, text, offset]);
end;

procedure Expect(ok: Boolean; const what: string);
begin
    if not ok then raise ECallFailed.Create('not so: ' + what);
end;

function ReadWorkFile(const name: string): RawByteString;
var
    f: File of Byte;
begin
    AssignFile(f, Work + '/' + name);
    Reset(f);
    SetLength(Result, FileSize(f));
    if Length(Result) > 0 then BlockRead(f, Result[1], Length(Result));
    CloseFile(f);
end;

function View(p: Pointer; len: SizeUInt): RawByteString;
begin
    SetLength(Result, len);
    if len > 0 then Move(p^, Result[1], len);
end;

procedure SameAsTool(const bytes: RawByteString; const name: string);
var
    expected: RawByteString;
    at: SizeInt;
begin
    expected := ReadWorkFile(name);
    at := 0;
    while (at < Length(bytes)) and (at < Length(expected)) and (bytes[at + 1] = expected[at + 1]) do
        Inc(at);
    Expect((at = Length(bytes)) and (at = Length(expected)),
        Format('%s: %d bytes from the tool, %d written, first difference at %d',
               [name, Length(expected), Length(bytes), at]));
end;

{ A call refused with status expected, whose last error (on h) says so with a text. }
procedure Refused(h: HROVodiVur; status, expected: LongInt; const what: string);
var
    last: LongInt;
    text: PAnsiChar;
    offset: Int64;
begin
    ROVodiVurLastError(h, last, text, offset);
    Expect((status = expected) and (last = expected) and (text^ <> #0),
           Format('%s: status %d (last %d: "%s"), expected %d', [what, status, last, text,
                  expected]));
end;

procedure TextIs(const text: TText; const expected: RawByteString; const what: string);
begin
    Expect(StrComp(PAnsiChar(@text[0]), PAnsiChar(expected)) = 0,
           what + ': read "' + PAnsiChar(@text[0]) + '"');
end;

{ The legacy exchange: the login answer fills the node's cache, the node's query request
  (account secret, session token from the cache) is the tool's, the host's answer with
  return line, cookies, next page and attachment reads back. }
procedure Legacy;
const
    Receipt: array[0..4] of Byte = (Ord('R'), Ord('C'), Ord('P'), Ord('T'), 1);
    Login: array[0..3] of RawByteString = ('8A3F2C9D', GbkZhangsan, '0101', '12345678');
    Order: array[0..9] of RawByteString = ('A0001', '09:31:05', '600000', GbkPufa, 'B', '7.85',
        '1000', '1000', GbkFilled, '');
var
    bytes: Pointer;
    len, needed: SizeUInt;
    number, total: Int64;
    text: TText;
    request, answer: RawByteString;
    value: RawByteString;
begin
    Call(nil, ROVodiVurDictCreate(0, 0, Dict), 'ROVodiVurDictCreate');
    Call(Dict, ROVodiVurDictLoadXmlFile(Dict, DictPath), 'ROVodiVurDictLoadXmlFile');
    Call(nil, ROVodiVurCacheCreate(Cache), 'ROVodiVurCacheCreate');
    Call(nil, ROVodiVurMsgCreate(Dict, nil, Host), 'ROVodiVurMsgCreate');
    Call(nil, ROVodiVurMsgCreate(Dict, Cache, Node), 'ROVodiVurMsgCreate');

    { The host answers the login; the node keeps its cache fields. }
    Call(Host, ROVodiVurMsgWrite(Host, 101, nil, 0), 'MsgWrite 101');
    for value in Login do
        Call(Host, ROVodiVurMsgAddText(Host, PAnsiChar(value), 0), 'MsgAddText');
    Call(Host, ROVodiVurMsgEndLine(Host), 'MsgEndLine');
    Call(nil, ROVodiVurCookiesCreate(Cookies), 'ROVodiVurCookiesCreate');
    Call(Cookies, ROVodiVurCookiesAdd(Cookies, 1004, '0101'), 'CookiesAdd');
    Call(Host, ROVodiVurMsgSetReturnCookies(Host, 0, GbkLoginOk, 1, Cookies, nil),
         'MsgSetReturnCookies');
    Call(Host, ROVodiVurMsgBytes(Host, bytes, len), 'MsgBytes');
    Call(Node, ROVodiVurMsgRead(Node, 101, bytes, len), 'MsgRead 101');
    Call(Node, ROVodiVurMsgExtractCache(Node, nil, 0, nil), 'MsgExtractCache');
    Call(Cache, ROVodiVurCacheGet(Cache, 1003, @text[0], SizeOf(text), len), 'CacheGet 1003');
    Expect((len = 8) and CompareMem(@text[0], PAnsiChar('8A3F2C9D'), 8),
           'the session token is cached');

    { The node's request. }
    Call(Node, ROVodiVurMsgWrite(Node, 108, nil, 0), 'MsgWrite 108');
    Call(Node, ROVodiVurMsgSetText(Node, 1001, '12345678', ROVODIVUR_VALUE_SECRET),
         'MsgSetText 1001');
    Call(Node, ROVodiVurMsgSetText(Node, 1030, '20240101', 0), 'MsgSetText 1030');
    Call(Node, ROVodiVurMsgSetText(Node, 1031, '20240131', 0), 'MsgSetText 1031');
    Call(Node, ROVodiVurMsgSetLong(Node, 1033, 3), 'MsgSetLong 1033');
    Call(Node, ROVodiVurMsgEndLineWithCache(Node, nil, 0), 'MsgEndLineWithCache');
    Call(Node, ROVodiVurMsgBytes(Node, bytes, len), 'MsgBytes');
    request := View(bytes, len);
    SameAsTool(request, 'legacy_request.bin');

    { The host reads it (a request's values stand in line 0) and answers, one order. }
    Call(Host, ROVodiVurMsgRead(Host, 108, @request[1], Length(request)), 'MsgRead 108');
    Call(Host, ROVodiVurMsgMoveToLine(Host, 0), 'MsgMoveToLine 0');
    Call(Host, ROVodiVurMsgGetText(Host, 1001, ROVODIVUR_VALUE_SECRET, @text[0], SizeOf(text),
         needed), 'MsgGetText 1001');
    TextIs(text, '12345678', 'the account');
    Call(Host, ROVodiVurMsgGetText(Host, 1003, 0, @text[0], SizeOf(text), needed),
         'MsgGetText 1003');
    TextIs(text, '8A3F2C9D', 'the session token');
    Call(Host, ROVodiVurMsgGetLong(Host, 1033, number), 'MsgGetLong 1033');
    Expect(number = 3, 'the count is 3');
    Call(Host, ROVodiVurMsgWrite(Host, 109, nil, 0), 'MsgWrite 109');
    for value in Order do
        Call(Host, ROVodiVurMsgAddText(Host, PAnsiChar(value), 0), 'MsgAddText');
    Call(Host, ROVodiVurMsgEndLine(Host), 'MsgEndLine');
    Call(Host, ROVodiVurMsgSetReturn(Host, 0, GbkQueryOk, 1, '1004=0101', 9, 'A0001', @Receipt[0],
         SizeOf(Receipt)), 'MsgSetReturn');
    Call(Host, ROVodiVurMsgBytes(Host, bytes, len), 'MsgBytes');
    answer := View(bytes, len);

    { The node reads the answer. }
    Call(Node, ROVodiVurMsgRead(Node, 109, @answer[1], Length(answer)), 'MsgRead 109');
    Call(Node, ROVodiVurMsgReturn(Node, number, total), 'MsgReturn');
    Expect((number = 0) and (total = 1), 'return 0, total 1');
    Call(Node, ROVodiVurMsgReturnText(Node, ROVODIVUR_RETURN_ERRMSG, @text[0], SizeOf(text),
         needed), 'MsgReturnText');
    TextIs(text, GbkQueryOk, 'the return text');
    Call(Node, ROVodiVurMsgReturnText(Node, ROVODIVUR_RETURN_COOKIES, @text[0], SizeOf(text),
         needed), 'MsgReturnText');
    TextIs(text, '1004=0101', 'the cookies');
    Call(Node, ROVodiVurMsgAttachment(Node, bytes, len), 'MsgAttachment');
    Expect((len = SizeOf(Receipt)) and CompareMem(bytes, @Receipt[0], len),
           'the attachment is the receipt');
    Call(Node, ROVodiVurMsgGetText(Node, 1023, 0, @text[0], SizeOf(text), needed),
         'MsgGetText 1023');
    TextIs(text, 'A0001', 'the order number');
    Call(Node, ROVodiVurMsgGetText(Node, 1012, 0, @text[0], SizeOf(text), needed),
         'MsgGetText 1012');
    TextIs(text, GbkPufa, 'the security name');
end;

{ The IX exchange: the node's quote request, a version 2 package whose fields it sets by key,
  is the tool's; the host reads it by key and answers in its format. }
procedure Ix;
const
    Quote: array[0..5] of RawByteString = ('600000', GbkPufa, '7.85', '7.84', '7.86', '1520300');
var
    bytes: Pointer;
    len, needed: SizeUInt;
    number, total: Int64;
    format, mode: Cardinal;
    text: TText;
    request, answer, value: RawByteString;
begin
    Call(nil, ROVodiVurIXDictCreate(0, 0, IxDict), 'ROVodiVurIXDictCreate');
    Call(IxDict, ROVodiVurIXDictLoadXmlFile(IxDict, DictPath), 'IXDictLoadXmlFile');
    Call(nil, ROVodiVurPkgCreate(IxDict, nil, IxNode), 'ROVodiVurPkgCreate');
    Call(nil, ROVodiVurPkgCreate(IxDict, nil, IxHost), 'ROVodiVurPkgCreate');
    Call(nil, ROVodiVurPkgCreate(IxDict, nil, IxReply), 'ROVodiVurPkgCreate');

    Call(IxNode, ROVodiVurPkgCreateAs(IxNode, 102, ROVODIVUR_MODE_WRITE, $02 or ROVODIVUR_PKG_REQ
         or ROVODIVUR_OPT_RESERVED or ROVODIVUR_OPT_KEYS or ROVODIVUR_OPT_NOSTRUCT, nil, 0, 0),
         'PkgCreateAs');
    Call(IxNode, ROVodiVurPkgSetTextByKey(IxNode, 'code', '600000', 0), 'code');
    Call(IxNode, ROVodiVurPkgSetTextByKey(IxNode, 'market', 'SH', 0), 'market');
    Call(IxNode, ROVodiVurPkgSetTextByKey(IxNode, 'session', '8A3F2C9D', 0), 'session');
    Call(IxNode, ROVodiVurPkgEndLine(IxNode), 'PkgEndLine');
    Call(IxNode, ROVodiVurPkgEndRecord(IxNode), 'PkgEndRecord');
    Call(IxNode, ROVodiVurPkgBytes(IxNode, bytes, len), 'PkgBytes');
    request := View(bytes, len);
    SameAsTool(request, 'ix_request.bin');

    Call(IxHost, ROVodiVurPkgHostRead(IxHost, 102, @request[1], Length(request)), 'PkgHostRead');
    Call(IxHost, ROVodiVurPkgGetTextByKey(IxHost, 'code', 0, @text[0], SizeOf(text), needed),
         'PkgGetTextByKey code');
    TextIs(text, '600000', 'the code');
    Call(IxHost, ROVodiVurPkgFormat(IxHost, format, mode), 'PkgFormat');
    Call(IxReply, ROVodiVurPkgHostWrite(IxReply, 103, nil, 0, format, 1), 'PkgHostWrite');
    for value in Quote do
        Call(IxReply, ROVodiVurPkgAddText(IxReply, PAnsiChar(value), 0), 'PkgAddText');
    Call(IxReply, ROVodiVurPkgEndLine(IxReply), 'PkgEndLine');
    Call(IxReply, ROVodiVurPkgSetReturn(IxReply, 0, GbkQuote, 1, nil, 0, nil, nil, 0),
         'PkgSetReturn');
    Call(IxReply, ROVodiVurPkgBytes(IxReply, bytes, len), 'PkgBytes');
    answer := View(bytes, len);

    Call(IxNode, ROVodiVurPkgNodeRead(IxNode, 103, @answer[1], Length(answer)), 'PkgNodeRead');
    Call(IxNode, ROVodiVurPkgReturn(IxNode, number, total), 'PkgReturn');
    Expect((number = 0) and (total = 1), 'return 0, total 1');
    Call(IxNode, ROVodiVurPkgReturnText(IxNode, ROVODIVUR_RETURN_ERRMSG, @text[0], SizeOf(text),
         needed), 'PkgReturnText');
    TextIs(text, GbkQuote, 'the return text');
    Call(IxNode, ROVodiVurPkgGetText(IxNode, 1012, 0, @text[0], SizeOf(text), needed),
         'PkgGetText 1012');
    TextIs(text, GbkPufa, 'the security name');
    Call(IxNode, ROVodiVurPkgGetText(IxNode, 1016, 0, @text[0], SizeOf(text), needed),
         'PkgGetText 1016');
    TextIs(text, '1520300', 'the volume');

    { Refusals reach this caller as status codes with their texts: bytes that are no package,
      and a dictionary handed over as a message (untyped pointers do not tell them apart). }
    value := 'IX,SPEC=1'#13#10'xx';
    Refused(IxNode, ROVodiVurPkgNodeRead(IxNode, 103, @value[1], Length(value)),
            ROVODIVUR_E_FORMAT, 'bytes that are no package');
    Refused(nil, ROVodiVurMsgGetText(IxDict, 1011, 0, @text[0], SizeOf(text), needed),
            ROVODIVUR_E_HANDLE, 'a dictionary as a message');
end;

var
    version: TText;
    needed: SizeUInt;
    key: RawByteString;
    status: Integer;
begin
    if ParamCount <> 1 then begin
        WriteLn(ErrOutput, 'usage: capi_pascal_caller WORK_DIR');
        Halt(2);
    end;
    Work := ParamStr(1);
    status := 0;
    try
        try
            Call(nil, ROVodiVurVersionText(@version[0], SizeOf(version), needed), 'VersionText');
            key := ReadWorkFile('key.bin');
            Call(nil, ROVodiVurFieldKeySet(@key[1], Length(key)), 'FieldKeySet');
            Legacy;
            Ix;
            WriteLn('interface ', PAnsiChar(@version[0]),
                    ': the legacy and the IX exchange as the tool writes them');
        except
            on e: Exception do begin
                WriteLn(ErrOutput, e.Message);
                status := 1;
            end;
        end;
    finally
        { Bound handles before those they are bound to. }
        ROVodiVurPkgDestroy(IxReply);
        ROVodiVurPkgDestroy(IxHost);
        ROVodiVurPkgDestroy(IxNode);
        ROVodiVurIXDictDestroy(IxDict);
        ROVodiVurMsgDestroy(Node);
        ROVodiVurMsgDestroy(Host);
        ROVodiVurCookiesDestroy(Cookies);
        ROVodiVurCacheDestroy(Cache);
        ROVodiVurDictDestroy(Dict);
        ROVodiVurFieldKeyClear;
    end;
    Halt(status);
end.
