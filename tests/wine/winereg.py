"""Registry files as Wine's ``reg import`` reads and ``reg export`` writes them.

Values are always written in the hex(type) form, so no text needs escaping and every type round
trips exactly. Python values: str for REG_SZ and REG_EXPAND_SZ, int for REG_DWORD and REG_QWORD,
list[str] for REG_MULTI_SZ, bytes for everything else.
"""

from __future__ import annotations

ROOTS = {
    "HKCU": "HKEY_CURRENT_USER",
    "HKLM": "HKEY_LOCAL_MACHINE",
    "HKCR": "HKEY_CLASSES_ROOT",
    "HKU": "HKEY_USERS",
    "HKCC": "HKEY_CURRENT_CONFIG",
}

TYPES = {
    "REG_NONE": 0,
    "REG_SZ": 1,
    "REG_EXPAND_SZ": 2,
    "REG_BINARY": 3,
    "REG_DWORD": 4,
    "REG_MULTI_SZ": 7,
    "REG_QWORD": 11,
}
_TYPE_NAMES = {number: name for name, number in TYPES.items()}

HEADER = "Windows Registry Editor Version 5.00"


def full_key(key: str) -> str:
    """'HKCU\\Software\\X' or 'HKEY_CURRENT_USER/Software/X' -> 'HKEY_CURRENT_USER\\Software\\X'."""
    parts = [part for part in key.replace("/", "\\").split("\\") if part]
    if not parts:
        raise ValueError(f"empty registry key: {key!r}")
    root = ROOTS.get(parts[0].upper(), parts[0].upper())
    if root not in ROOTS.values():
        raise ValueError(f"unknown registry root in {key!r}; use one of {', '.join(ROOTS)}")
    if any("]" in part for part in parts):
        raise ValueError(f"registry key with ']' cannot go through a .reg file: {key!r}")
    return "\\".join([root, *parts[1:]])


def type_number(type_: str | int) -> int:
    if isinstance(type_, int):
        return type_
    try:
        return TYPES[type_.upper()]
    except KeyError:
        raise ValueError(f"unknown registry type {type_!r}; known: {', '.join(TYPES)}") from None


def type_name(number: int) -> str:
    return _TYPE_NAMES.get(number, f"REG_TYPE_{number}")


def encode(type_: str | int, data) -> bytes:
    number = type_number(type_)
    if number in (TYPES["REG_SZ"], TYPES["REG_EXPAND_SZ"]):
        return (str(data) + "\0").encode("utf-16-le", "surrogatepass")
    if number == TYPES["REG_MULTI_SZ"]:
        return "".join(item + "\0" for item in data).encode("utf-16-le", "surrogatepass") + b"\0\0"
    if number == TYPES["REG_DWORD"]:
        return int(data).to_bytes(4, "little")
    if number == TYPES["REG_QWORD"]:
        return int(data).to_bytes(8, "little")
    return bytes(data)


def decode(number: int, raw: bytes):
    if number in (TYPES["REG_SZ"], TYPES["REG_EXPAND_SZ"]):
        text = raw.decode("utf-16-le", "surrogatepass")
        return text[:-1] if text.endswith("\0") else text
    if number == TYPES["REG_MULTI_SZ"]:
        text = raw.decode("utf-16-le", "surrogatepass").rstrip("\0")
        return text.split("\0") if text else []
    if number in (TYPES["REG_DWORD"], TYPES["REG_QWORD"]):
        return int.from_bytes(raw, "little")
    return raw


def _quote_name(name: str) -> str:
    if "\n" in name or "\r" in name:
        raise ValueError(f"registry value name with a line break cannot go through a .reg file: {name!r}")
    return '"' + name.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _name_field(name: str) -> str:
    return "@" if name == "" else _quote_name(name)


def _hex_lines(prefix: str, raw: bytes) -> str:
    # Long values are wrapped with trailing backslashes, as regedit does.
    items = [f"{byte:02x}" for byte in raw]
    lines, line = [], prefix
    for index, item in enumerate(items):
        piece = item + ("," if index + 1 < len(items) else "")
        if len(line) + len(piece) > 76:
            lines.append(line + "\\")
            line = "  "
        line += piece
    lines.append(line)
    return "\r\n".join(lines)


def value_line(name: str, type_: str | int, data) -> str:
    number = type_number(type_)
    field = _name_field(name) + "="
    if number == TYPES["REG_DWORD"]:
        return f"{field}dword:{int(data):08x}"
    tag = "hex:" if number == TYPES["REG_BINARY"] else f"hex({number:x}):"
    return _hex_lines(field + tag, encode(number, data))


def import_text(sections: list[tuple[str, list[str]]]) -> str:
    """A .reg file from (header, lines) pairs; a header '-KEY' deletes the key."""
    out = [HEADER, ""]
    for header, lines in sections:
        out.append(f"[{header}]")
        out.extend(lines)
        out.append("")
    return "\r\n".join(out) + "\r\n"


def _unescape(text: str) -> str:
    escapes = {"\\": "\\", '"': '"', "n": "\n", "r": "\r", "0": "\0"}
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in escapes:
            out.append(escapes[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def _split_quoted(text: str) -> tuple[str, str]:
    """'"a\\"b"=rest' -> ('a"b', '=rest'); text starts at the opening quote."""
    i = 1
    while i < len(text):
        if text[i] == "\\":
            i += 2
            continue
        if text[i] == '"':
            return _unescape(text[1:i]), text[i + 1 :]
        i += 1
    raise ValueError(f"unterminated string in registry file: {text[:60]!r}")


def _parse_data(data: str) -> tuple[int, object]:
    if data.startswith('"'):
        text, rest = _split_quoted(data)
        if rest.strip():
            raise ValueError(f"unexpected text after string value: {rest!r}")
        return TYPES["REG_SZ"], text
    if data.lower().startswith("dword:"):
        return TYPES["REG_DWORD"], int(data[6:], 16)
    if data.lower().startswith("hex:"):
        number, payload = TYPES["REG_BINARY"], data[4:]
    elif data.lower().startswith("hex("):
        close = data.index(")")
        number, payload = int(data[4:close], 16), data[close + 2 :]
    else:
        raise ValueError(f"unknown registry data: {data[:60]!r}")
    raw = bytes(int(item, 16) for item in payload.replace(" ", "").split(",") if item)
    return number, decode(number, raw)


def _logical_lines(text: str):
    """Lines with the backslash continuations of hex data joined up."""
    pending = ""
    for line in text.splitlines():
        if pending:
            line = pending + line.strip()
        if line.endswith("\\") and not line.lstrip().startswith("["):
            pending = line[:-1]
            continue
        pending = ""
        yield line
    if pending:
        yield pending


def parse_export(text: str, key: str) -> dict[str, tuple[str, object]] | None:
    """The values of `key` (not of its subkeys) in an exported .reg file: name -> (type name, value).

    None when the file has no section for the key. The default value has the name ''.
    """
    wanted = full_key(key).lower()
    values: dict[str, tuple[str, object]] | None = None
    inside = False
    for line in _logical_lines(text.lstrip("\ufeff")):
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            inside = stripped[1:-1].lower() == wanted
            if inside:
                values = {}
            continue
        if not inside or not stripped or stripped.startswith(";"):
            continue
        if stripped.startswith("@="):
            name, data = "", stripped[2:]
        elif stripped.startswith('"'):
            name, rest = _split_quoted(stripped)
            if not rest.startswith("="):
                raise ValueError(f"registry line without '=': {stripped[:60]!r}")
            data = rest[1:]
        else:
            raise ValueError(f"unexpected registry line: {stripped[:60]!r}")
        number, value = _parse_data(data.strip())
        values[name] = (type_name(number), value)
    return values
