"""Reads the reflection markup of one C++ header: UENUM, USTRUCT, UCLASS and UINTERFACE types with
their UPROPERTY members and UFUNCTION methods, the specifiers and metadata of each, and the doc
comment in front of each (its tooltip).

The reader works on the header's text, as the engine's header tool does: it needs no compiler, and
it reports what it cannot read with the header's name and line instead of guessing."""

import re
from dataclasses import dataclass, field


class HeaderError(Exception):
    """A declaration the tool cannot read; str() is "<file>:<line>: <what>"."""


@dataclass
class Specifier:
    key: str
    value: object = None  # None, a string, or a list of strings (a parenthesised list)


@dataclass
class EnumValue:
    name: str
    meta: list = field(default_factory=list)  # [(key, value)]
    tooltip: str = ''


@dataclass
class EnumDecl:
    cpp_name: str  # how C++ names the type: "EFoo" or "EFoo::Type" for a namespaced enumeration
    name: str  # the registered name
    form: str  # Regular, Namespaced or EnumClass
    specifiers: list
    tooltip: str
    values: list
    line: int


@dataclass
class PropertyDecl:
    name: str
    cpp_type: str
    specifiers: list
    tooltip: str
    access: str
    line: int


@dataclass
class ParamDecl:
    name: str
    cpp_type: str  # as written, e.g. "const FString&"
    value_type: str  # the stored type: "FString"
    is_ref: bool
    is_const: bool


@dataclass
class FunctionDecl:
    name: str
    return_type: str  # value type; "void" for none
    params: list
    specifiers: list
    tooltip: str
    access: str
    is_const: bool
    is_static: bool
    is_virtual: bool
    line: int


@dataclass
class TypeDecl:
    kind: str  # USTRUCT, UCLASS or UINTERFACE
    keyword: str  # class or struct
    cpp_name: str
    super_name: str
    specifiers: list
    tooltip: str
    properties: list
    functions: list
    body_line: int  # line of GENERATED_BODY
    body_macro: str
    line: int


@dataclass
class HeaderDecls:
    enums: list
    types: list  # in declaration order


IDENT = r'[A-Za-z_]\w*'
TYPE_MACRO_RE = re.compile(r'\b(UENUM|USTRUCT|UCLASS|UINTERFACE)\s*\(')
MEMBER_MACRO_RE = re.compile(r'\b(UPROPERTY|UFUNCTION|GENERATED_(?:BODY|USTRUCT_BODY|UCLASS_BODY|UINTERFACE_BODY|'
                             r'IINTERFACE_BODY))\s*\(')
DECL_RE = re.compile(r'\b(class|struct)\s+(?:alignas\s*\([^)]*\)\s*)?(?:[A-Z0-9_]+_API\s+)?(' + IDENT +
                     r')\s*(?:final\s*)?(:[^{;]*)?\{')
ACCESS_RE = re.compile(r'\b(public|protected|private)\s*:(?!:)')


def mask_text(text):
    """Returns (code, mask, comments): code has comments blanked; mask also blanks string and character
    literals; both keep every offset and line. comments is [(start, end, raw text)]."""
    code = list(text)
    mask = list(text)
    comments = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            end = text.find('\n', i)
            end = n if end < 0 else end
            comments.append((i, end, text[i:end]))
            for k in range(i, end):
                code[k] = mask[k] = ' '
            i = end
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            comments.append((i, end, text[i:end]))
            for k in range(i, end):
                if text[k] != '\n':
                    code[k] = mask[k] = ' '
            i = end
        elif c == '"' or c == "'":
            # Raw strings do not appear in reflected declarations; plain literals end at an unescaped quote.
            k = i + 1
            while k < n and text[k] != c:
                k += 2 if text[k] == '\\' else 1
            for j in range(i + 1, min(k, n)):
                if text[j] != '\n':
                    mask[j] = ' '
            i = k + 1
        else:
            i += 1
    return ''.join(code), ''.join(mask), comments


class HeaderReader:
    def __init__(self, path, text):
        self.path = path
        self.text = text
        self.code, self.mask, self.comments = mask_text(text)
        self.comment_ends = {end: index for index, (_, end, _) in enumerate(self.comments)}

    # ---- helpers -------------------------------------------------------------------------------------
    def line(self, offset):
        return self.text.count('\n', 0, offset) + 1

    def fail(self, offset, message):
        raise HeaderError('%s:%d: %s' % (self.path, self.line(offset), message))

    def matching(self, open_index, open_char, close_char):
        """Offset just past the bracket that closes the one at open_index."""
        depth = 0
        for index in range(open_index, len(self.mask)):
            ch = self.mask[index]
            if ch == open_char:
                depth += 1
            elif ch == close_char:
                depth -= 1
                if depth == 0:
                    return index + 1
        self.fail(open_index, 'unbalanced "%s"' % open_char)

    def doc_comment(self, offset):
        """The tooltip text of the comment block that ends right before offset (blank lines allowed
        between none of them), as the header tool cleans it."""
        index = offset
        while index > 0 and self.text[index - 1] in ' \t\r\n':
            index -= 1
        found = self.comment_ends.get(index)
        if found is None:
            return ''
        block = [self.comments[found][2]]
        if block[0].startswith('//'):
            # Consecutive line comments form one block.
            at = found
            while at > 0:
                start = self.comments[at][0]
                previous = self.comments[at - 1]
                between = self.text[previous[1]:start]
                if previous[2].startswith('//') and between.strip() == '' and between.count('\n') == 1:
                    block.insert(0, previous[2])
                    at -= 1
                else:
                    break
        return clean_comment(block)

    def specifiers(self, open_paren):
        """Parses the macro arguments starting at the "(" at open_paren; returns (specifiers, end)."""
        end = self.matching(open_paren, '(', ')')
        return parse_specifier_list(self, open_paren + 1, end - 1), end

    # ---- declarations --------------------------------------------------------------------------------
    def read(self):
        enums = []
        types = []
        for match in TYPE_MACRO_RE.finditer(self.mask):
            if self.is_macro_definition(match.start()):
                continue
            kind = match.group(1)
            specifier_list, end = self.specifiers(match.end() - 1)
            tooltip = self.doc_comment(match.start())
            if kind == 'UENUM':
                enums.append(self.read_enum(match.start(), end, specifier_list, tooltip))
            else:
                types.append(self.read_type(kind, match.start(), end, specifier_list, tooltip))
        claimed = {decl.body_line for decl in types}
        for body in MEMBER_MACRO_RE.finditer(self.mask):
            if not body.group(1).startswith('GENERATED_') or self.line(body.start()) in claimed:
                continue
            if self.is_macro_definition(body.start()):
                continue
            # The native side of an interface: "class IFoo { GENERATED_BODY() ... }" after its UINTERFACE.
            decls = list(DECL_RE.finditer(self.mask, 0, body.start()))
            if not decls or not decls[-1].group(2).startswith('I') or not any(t.kind == 'UINTERFACE' for t in types):
                self.fail(body.start(), 'GENERATED_BODY outside a UCLASS, USTRUCT or UINTERFACE type')
            decl = decls[-1]
            types.append(TypeDecl('IINTERFACE', decl.group(1), decl.group(2), None, [], '', [], [],
                                  self.line(body.start()), body.group(1), self.line(decl.start())))
        types.sort(key=lambda decl: decl.body_line)
        return HeaderDecls(enums, types)

    def is_macro_definition(self, offset):
        line_start = self.mask.rfind('\n', 0, offset) + 1
        return self.mask[line_start:offset].strip().startswith('#')

    def read_enum(self, start, after, specifier_list, tooltip):
        rest = self.mask[after:]
        namespaced = re.match(r'\s*namespace\s+(' + IDENT + r')\s*\{\s*enum\s+(' + IDENT + r')\s*(?::[^{]*)?\{',
                              rest)
        plain = re.match(r'\s*enum\s+(class\s+|struct\s+)?(' + IDENT + r')\s*(?::\s*[\w:\s]+)?\{', rest)
        if namespaced:
            cpp_name = '%s::%s' % (namespaced.group(1), namespaced.group(2))
            name = namespaced.group(1)
            form = 'Namespaced'
            open_brace = after + namespaced.end() - 1
        elif plain:
            cpp_name = plain.group(2)
            name = cpp_name
            form = 'EnumClass' if plain.group(1) else 'Regular'
            open_brace = after + plain.end() - 1
        else:
            self.fail(start, 'UENUM must be followed by an enum definition')
        close = self.matching(open_brace, '{', '}') - 1
        values = []
        piece_start = open_brace + 1
        for piece_end in self.top_level_commas(piece_start, close) + [close]:
            piece = self.mask[piece_start:piece_end]
            name_match = re.search(IDENT, piece)
            if name_match:
                value_offset = piece_start + name_match.start()
                value = EnumValue(name_match.group(0))
                value.tooltip = self.doc_comment(value_offset)
                umeta = re.search(r'\bUMETA\s*\(', piece)
                if umeta:
                    open_paren = piece_start + umeta.end() - 1
                    meta_specs, _ = self.specifiers(open_paren)
                    for specifier in meta_specs:
                        value.meta.append((specifier.key, specifier_text(specifier)))
                values.append(value)
            piece_start = piece_end + 1
        return EnumDecl(cpp_name, name, form, specifier_list, tooltip, values, self.line(start))

    def top_level_commas(self, begin, end):
        commas = []
        depth = 0
        for index in range(begin, end):
            ch = self.mask[index]
            if ch in '({[<':
                depth += 1
            elif ch in ')}]>':
                depth -= 1
            elif ch == ',' and depth == 0:
                commas.append(index)
        return commas

    def read_type(self, kind, start, after, specifier_list, tooltip):
        decl = DECL_RE.search(self.mask, after)
        if not decl or self.mask[after:decl.start()].strip():
            self.fail(start, '%s must be followed by a class or structure definition' % kind)
        keyword, cpp_name = decl.group(1), decl.group(2)
        super_name = first_base(decl.group(3))
        open_brace = decl.end() - 1
        close = self.matching(open_brace, '{', '}') - 1
        result = TypeDecl(kind, keyword, cpp_name, super_name, specifier_list, tooltip, [], [], 0, '', self.line(start))
        access = 'private' if keyword == 'class' else 'public'
        depth = 0
        cursor = open_brace + 1
        for member in MEMBER_MACRO_RE.finditer(self.mask, open_brace + 1, close):
            # Track nesting and access sections between the previous member and this one.
            for index in range(cursor, member.start()):
                ch = self.mask[index]
                if ch == '{':
                    depth += 1
                elif ch == '}':
                    depth -= 1
            if depth == 0:
                for found in ACCESS_RE.finditer(self.mask, cursor, member.start()):
                    access = found.group(1)
            cursor = member.start()
            if depth != 0:
                continue
            macro = member.group(1)
            if macro.startswith('GENERATED_'):
                result.body_line = self.line(member.start())
                result.body_macro = macro
                continue
            member_specs, end = self.specifiers(member.end() - 1)
            member_tooltip = self.doc_comment(member.start())
            if macro == 'UPROPERTY':
                result.properties.append(self.read_property(member.start(), end, member_specs, member_tooltip,
                                                            access))
            else:
                result.functions.append(self.read_function(member.start(), end, member_specs, member_tooltip,
                                                           access))
            cursor = end
        if not result.body_line:
            self.fail(start, '%s %s has no GENERATED_BODY()' % (kind, cpp_name))
        return result

    def statement_end(self, begin):
        """Offset of the ";" that ends the declaration starting at begin (brackets skipped)."""
        depth = 0
        for index in range(begin, len(self.mask)):
            ch = self.mask[index]
            if ch in '({[':
                depth += 1
            elif ch in ')}]':
                depth -= 1
            elif ch == ';' and depth == 0:
                return index
        self.fail(begin, 'declaration without ";"')

    def read_property(self, start, after, specifier_list, tooltip, access):
        end = self.statement_end(after)
        text = self.mask[after:end]
        # Cut the initialiser, at the first "=" or "{" outside template brackets.
        depth = 0
        cut = len(text)
        for index, ch in enumerate(text):
            if ch == '<':
                depth += 1
            elif ch == '>':
                depth -= 1
            elif depth == 0 and ch in '={':
                cut = index
                break
            elif depth == 0 and ch == '[':
                self.fail(start, 'fixed-size array properties are not supported')
            elif depth == 0 and ch == ':' and text[index - 1:index + 1] != '::' and text[index:index + 2] != '::':
                self.fail(start, 'bit-field properties are not supported; declare the member as bool')
        declaration = ' '.join(text[:cut].split())
        found = re.match(r'^(.*?)\s*\b(' + IDENT + r')$', declaration)
        if not found or not found.group(1):
            self.fail(start, 'cannot read the property declaration "%s"' % declaration)
        cpp_type = found.group(1)
        if re.match(r'^(static|mutable)\b', cpp_type):
            self.fail(start, 'static or mutable members cannot be reflected')
        return PropertyDecl(found.group(2), normalise_type(cpp_type), specifier_list, tooltip, access, self.line(start))

    def read_function(self, start, after, specifier_list, tooltip, access):
        open_paren = self.mask.find('(', after)
        if open_paren < 0:
            self.fail(start, 'UFUNCTION without a function declaration')
        close = self.matching(open_paren, '(', ')')
        head = ' '.join(self.mask[after:open_paren].split())
        found = re.match(r'^(.*?)\s*\b(' + IDENT + r')$', head)
        if not found:
            self.fail(start, 'cannot read the function declaration "%s"' % head)
        prefix, name = found.group(1), found.group(2)
        words = prefix.split()
        is_static = 'static' in words
        is_virtual = 'virtual' in words
        return_type = ' '.join(w for w in words if w not in ('static', 'virtual', 'inline', 'FORCEINLINE',
                                                             'FORCENOINLINE'))
        if not return_type:
            self.fail(start, 'UFUNCTION %s has no return type' % name)
        tail = self.mask[close:close + 200]
        is_const = re.match(r'\s*const\b', tail) is not None
        params = []
        inner_start = open_paren + 1
        inner_end = close - 1
        if self.mask[inner_start:inner_end].strip() not in ('', 'void'):
            piece_start = inner_start
            for piece_end in self.top_level_commas(inner_start, inner_end) + [inner_end]:
                params.append(self.read_param(start, self.code[piece_start:piece_end],
                                              self.mask[piece_start:piece_end]))
                piece_start = piece_end + 1
        value_return = value_type(normalise_type(return_type))[0] if return_type != 'void' else 'void'
        if return_type != 'void' and normalise_type(return_type).endswith('&'):
            self.fail(start, 'UFUNCTION %s returns a reference; return a value' % name)
        return FunctionDecl(name, value_return, params, specifier_list, tooltip, access, is_const, is_static, is_virtual,
                            self.line(start))

    def read_param(self, start, code, mask):
        cut = len(mask)
        depth = 0
        for index, ch in enumerate(mask):
            if ch in '<(':
                depth += 1
            elif ch in '>)':
                depth -= 1
            elif ch == '=' and depth == 0:
                cut = index
                break
        declaration = ' '.join(mask[:cut].split())
        declaration = re.sub(r'\bUPARAM\s*\([^)]*\)\s*', '', declaration)
        found = re.match(r'^(.*?)\s*\b(' + IDENT + r')$', declaration)
        if not found or not found.group(1):
            self.fail(start, 'every UFUNCTION parameter needs a type and a name ("%s")' % declaration)
        cpp_type = normalise_type(found.group(1))
        stored, is_ref, is_const = value_type(cpp_type)
        return ParamDecl(found.group(2), cpp_type, stored, is_ref, is_const)


def normalise_type(cpp_type):
    text = ' '.join(cpp_type.split())
    text = re.sub(r'\s*([<>,*&])\s*', r'\1', text)
    text = text.replace(',', ', ')
    text = re.sub(r'\bconst(?=[A-Za-z_])', 'const ', text)
    return text


def value_type(cpp_type):
    """(stored type, by reference, const) of a parameter or return type."""
    is_ref = cpp_type.endswith('&')
    text = cpp_type[:-1] if is_ref else cpp_type
    is_const = False
    if is_ref and text.startswith('const '):
        text = text[len('const '):]
        is_const = True
    elif not is_ref and text.startswith('const ') and not text.endswith('*'):
        text = text[len('const '):]
        is_const = True
    return text, is_ref, is_const


def first_base(bases):
    if not bases:
        return None
    first = bases.lstrip(':').split(',')[0]
    words = [w for w in first.split() if w not in ('public', 'protected', 'private', 'virtual')]
    return words[0] if words else None


def clean_comment(block):
    lines = []
    for raw in block:
        if raw.startswith('/*'):
            body = raw[2:-2] if raw.endswith('*/') else raw[2:]
            body_lines = body.split('\n')
        else:
            body_lines = [raw[2:]]
        for line in body_lines:
            line = line.strip()
            line = line.lstrip('/*!<').strip() if line.startswith(('*', '/', '!', '<')) else line
            lines.append(line.rstrip('*').rstrip())
    while lines and not lines[0]:
        lines.pop(0)
    while lines and not lines[-1]:
        lines.pop()
    return '\n'.join(lines)


def specifier_text(specifier):
    """A specifier's value as metadata text: a list joins with spaces, none is "true"."""
    if specifier.value is None:
        return 'true'
    if isinstance(specifier.value, list):
        return ' '.join(specifier.value)
    return specifier.value


def parse_specifier_list(reader, begin, end):
    """key, key = value, key = (a, b), meta = (k = v, ...) -> [Specifier] (meta keeps a list of
    Specifier as its value)."""
    code = reader.code
    specifier_list = []
    index = begin

    def skip_space(at):
        while at < end and code[at] in ' \t\r\n':
            at += 1
        return at

    def read_value(at):
        at = skip_space(at)
        if at < end and code[at] == '"':
            text = []
            at += 1
            while at < end and code[at] != '"':
                if code[at] == '\\' and at + 1 < end:
                    at += 1
                text.append(code[at])
                at += 1
            return ''.join(text), at + 1
        if at < end and code[at] == '(':
            close = reader.matching(at, '(', ')') - 1
            return code[at + 1:close], close + 1
        stop = at
        while stop < end and code[stop] not in ',)':
            stop += 1
        return code[at:stop].strip(), stop

    while True:
        index = skip_space(index)
        if index >= end:
            break
        key_match = re.compile(IDENT).match(code, index)
        if not key_match:
            reader.fail(index, 'cannot read the specifiers "%s"' % code[begin:end].strip())
        key = key_match.group(0)
        index = skip_space(key_match.end())
        value = None
        if index < end and code[index] == '=':
            value_start = skip_space(index + 1)
            raw, index = read_value(value_start)
            is_list = value_start < end and code[value_start] == '('
            if key.lower() == 'meta':
                if not is_list:
                    reader.fail(value_start, 'meta takes a parenthesised list: meta = (Key = "Value")')
                value = parse_specifier_list(reader, value_start + 1, index - 1)
            elif is_list:
                value = [item.strip().strip('"') for item in raw.split(',') if item.strip()]
            else:
                value = raw
        specifier_list.append(Specifier(key, value))
        index = skip_space(index)
        if index < end and code[index] == ',':
            index += 1
        elif index < end:
            reader.fail(index, 'cannot read the specifiers "%s"' % code[begin:end].strip())
    return specifier_list


def read_header(path, text):
    return HeaderReader(path, text).read()
