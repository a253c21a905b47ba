#!/usr/bin/env python3
"""Writes <Header>.generated.h for a header that declares reflected types.

For every GENERATED_BODY() (and its USTRUCT/UCLASS/UINTERFACE variants) the output defines the macro
that the GENERATED_BODY on that line expands to:
  - a UCLASS: ThisClass, Super, StaticClass, StaticPackage, the exec thunk declaration of each
    UFUNCTION that follows, and StaticRegisterNatives<Class>; plus Z_Construct_UClass_<Class>_NoRegister();
  - a USTRUCT: StaticStruct (and Super when it derives from another structure);
  - both befriend Z_Construct_U{Class,ScriptStruct}_<Name>_Statics, where registration code that
    needs private members can live;
  - the I side of a UINTERFACE: ThisClass and UClassType.
Properties, flags and metadata are registered by hand (Host/HostReflection.h)."""

import argparse
import hashlib
import os
import re
import sys

BODY_RE = re.compile(r'\bGENERATED_(BODY|USTRUCT_BODY|UCLASS_BODY|UINTERFACE_BODY|IINTERFACE_BODY)\s*\(')
DECL_RE = re.compile(
    r'\b(class|struct)\s+(?:alignas\s*\([^)]*\)\s+)?(?:[A-Z0-9_]+_API\s+)?(\w+)(?:\s+final)?\s*(?::\s*([^{;]*))?\{')
MACRO_RE = re.compile(r'\b(USTRUCT|UCLASS|UINTERFACE)\s*\(')
UFUNCTION_RE = re.compile(r'\bUFUNCTION\s*\(')
NAME_RE = re.compile(r'(~?\w+)\s*\(')


def strip_comments(text):
    """Blanks out comments and string contents, keeping offsets and line numbers."""
    def blank(match):
        return re.sub(r'[^\n]', ' ', match.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"', blank, text, flags=re.S)


def balanced_end(text, open_index):
    depth = 0
    for index in range(open_index, len(text)):
        if text[index] == '(':
            depth += 1
        elif text[index] == ')':
            depth -= 1
            if depth == 0:
                return index + 1
    return len(text)


def first_base(bases):
    if not bases:
        return None
    first = bases.split(',')[0]
    words = [w for w in re.split(r'\s+', first.strip()) if w not in ('public', 'protected', 'private', 'virtual')]
    return words[0] if words else None


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--input', required=True)
    parser.add_argument('--output', required=True)
    args = parser.parse_args()

    with open(args.input, encoding='utf-8') as handle:
        text = strip_comments(handle.read())

    base = os.path.splitext(os.path.basename(args.input))[0]
    digest = hashlib.md5(os.path.abspath(args.input).encode('utf-8')).hexdigest()[:8]
    file_id = 'FID_' + re.sub(r'\W', '_', base) + '_' + digest

    bodies = list(BODY_RE.finditer(text))
    out = ['// Written by the build from %s. Do not edit.' % os.path.basename(args.input),
           '#pragma once',
           '',
           '#include "UObject/ObjectMacrosAll.h"',
           '',
           '#ifdef CURRENT_FILE_ID',
           '#undef CURRENT_FILE_ID',
           '#endif',
           '#define CURRENT_FILE_ID ' + file_id,
           '']

    no_register = []
    for number, body in enumerate(bodies):
        decls = [d for d in DECL_RE.finditer(text, 0, body.start())]
        if not decls:
            sys.exit('%s:%d: GENERATED_BODY outside a class' % (args.input, line_of(text, body.start())))
        decl = decls[-1]
        name = decl.group(2)
        super_name = first_base(decl.group(3))
        macros = list(MACRO_RE.finditer(text, 0, decl.start()))
        kind = macros[-1].group(1) if macros else 'UCLASS'
        if kind == 'UINTERFACE' and name.startswith('I'):
            kind = 'IINTERFACE'

        lines = []
        if kind == 'USTRUCT':
            lines.append('HOST_DECLARE_STRUCT(%s)' % name)
            lines.append('friend struct Z_Construct_UScriptStruct_%s_Statics;' % name)
            if super_name:
                lines.append('using Super = %s;' % super_name)
        elif kind == 'IINTERFACE':
            lines.append('HOST_DECLARE_INTERFACE(%s, U%s)' % (name, name[1:]))
        else:
            lines.append('HOST_DECLARE_CLASS(%s, %s)' % (name, super_name or name))
            lines.append('friend struct Z_Construct_UClass_%s_Statics;' % name)
            no_register.append((decl.group(1), name))
            end = bodies[number + 1].start() if number + 1 < len(bodies) else len(text)
            for function in UFUNCTION_RE.finditer(text, body.end(), end):
                after = balanced_end(text, function.end() - 1)
                found = NAME_RE.search(text, after)
                if found:
                    lines.append('DECLARE_FUNCTION(exec%s);' % found.group(1))
            lines.append('static void StaticRegisterNatives%s();' % name)
            if body.group(1) == 'UCLASS_BODY':
                lines.append('%s(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());' % name)
            else:
                lines.append('private:')
        if kind == 'IINTERFACE' or body.group(1) == 'UCLASS_BODY':
            lines.append('public:')

        out.append('#define %s_%d_GENERATED_BODY \\' % (file_id, line_of(text, body.start())))
        out.extend('\t%s \\' % line for line in lines)
        out.append('')
        out.append('')

    # Z_Construct_UClass_<Class>_NoRegister(): the class object, for code written against the
    # engine's generated accessors. A template so that the class need not be complete here.
    for keyword, name in no_register:
        out.append('%s %s;' % (keyword, name))
        out.append('template <class T = %s> UClass* Z_Construct_UClass_%s_NoRegister()' % (name, name))
        out.append('{')
        out.append('\treturn T::StaticClass();')
        out.append('}')
        out.append('')

    content = '\n'.join(out)
    if os.path.exists(args.output):
        with open(args.output, encoding='utf-8') as handle:
            if handle.read() == content:
                return
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, 'w', encoding='utf-8') as handle:
        handle.write(content)


if __name__ == '__main__':
    main()
