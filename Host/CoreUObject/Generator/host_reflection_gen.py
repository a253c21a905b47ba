#!/usr/bin/env python3
"""Host's header tool: reads a module's headers and writes, into the build tree, for each header X.h:

  X.generated.h  what each GENERATED_BODY() expands to: ThisClass, Super, StaticClass/StaticStruct,
                 the exec thunk declarations of the UFUNCTIONs, StaticRegisterNatives<Class>, and the
                 friendship of the registration code;
  X.gen.cpp      (unless --headers-only) the registration of the header's enumerations, structures and
                 classes in the module's script package, with their properties, functions, flags and
                 metadata (tooltips from the doc comments), and the exec thunk of every UFUNCTION.

The module's code holds none of this. Run once per module, as the engine runs its tool: every output
is rewritten only when its text changes, so an edit recompiles only what it affects."""

import argparse
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from host_header_parser import HeaderError, read_header, specifier_text  # noqa: E402

# ---- specifier tables (keys compared without case, as the header tool does) ---------------------------

PROPERTY_FLAGS = {
    'editanywhere': ['CPF_Edit'],
    'editinstanceonly': ['CPF_Edit', 'CPF_DisableEditOnTemplate'],
    'editdefaultsonly': ['CPF_Edit', 'CPF_DisableEditOnInstance'],
    'visibleanywhere': ['CPF_Edit', 'CPF_EditConst'],
    'visibleinstanceonly': ['CPF_Edit', 'CPF_EditConst', 'CPF_DisableEditOnTemplate'],
    'visibledefaultsonly': ['CPF_Edit', 'CPF_EditConst', 'CPF_DisableEditOnInstance'],
    'blueprintreadwrite': ['CPF_BlueprintVisible'],
    'blueprintreadonly': ['CPF_BlueprintVisible', 'CPF_BlueprintReadOnly'],
    'blueprintassignable': ['CPF_BlueprintAssignable'],
    'blueprintcallable': ['CPF_BlueprintCallable'],
    'transient': ['CPF_Transient'],
    'duplicatetransient': ['CPF_DuplicateTransient'],
    'nontransactional': ['CPF_NonTransactional'],
    'config': ['CPF_Config'],
    'globalconfig': ['CPF_GlobalConfig', 'CPF_Config'],
    'savegame': ['CPF_SaveGame'],
    'advanceddisplay': ['CPF_AdvancedDisplay'],
    'instanced': ['CPF_PersistentInstance', 'CPF_ExportObject', 'CPF_InstancedReference'],
    'export': ['CPF_ExportObject'],
    'noclear': ['CPF_NoClear'],
    'editfixedsize': ['CPF_EditFixedSize'],
}
PROPERTY_META_SPECIFIERS = {'category'}

CLASS_FLAGS = {
    'abstract': ['CLASS_Abstract'],
    'defaultconfig': ['CLASS_DefaultConfig'],
    'perobjectconfig': ['CLASS_PerObjectConfig'],
    'transient': ['CLASS_Transient'],
    'notplaceable': ['CLASS_NotPlaceable'],
    'deprecated': ['CLASS_Deprecated'],
    'defaulttoinstanced': ['CLASS_DefaultToInstanced'],
    'editinlinenew': ['CLASS_EditInlineNew'],
    'collapsecategories': ['CLASS_CollapseCategories'],
    'hidedropdown': ['CLASS_HideDropDown'],
    'minimalapi': ['CLASS_MinimalAPI'],
    'const': ['CLASS_Const'],
    'optional': ['CLASS_Optional'],
}
# Specifiers that only undo a flag the class would otherwise inherit or that change nothing here.
CLASS_NEUTRAL = {'placeable', 'nontransient', 'noteditinlinenew', 'dontcollapsecategories'}
CLASS_LIST_META = {
    'classgroup': 'ClassGroupNames',
    'hidecategories': 'HideCategories',
    'showcategories': 'ShowCategories',
    'autoexpandcategories': 'AutoExpandCategories',
    'autocollapsecategories': 'AutoCollapseCategories',
    'prioritizecategories': 'PrioritizeCategories',
    'hidefunctions': 'HideFunctions',
}

FUNCTION_FLAGS = {
    'blueprintcallable': ['FUNC_BlueprintCallable'],
    'blueprintpure': ['FUNC_BlueprintCallable', 'FUNC_BlueprintPure'],
    'exec': ['FUNC_Exec'],
    'blueprintauthorityonly': ['FUNC_BlueprintAuthorityOnly'],
    'blueprintcosmetic': ['FUNC_BlueprintCosmetic'],
}

OBJECT_WRAPPERS = ('TObjectPtr', 'TWeakObjectPtr', 'TSoftObjectPtr', 'TSubclassOf', 'TSoftClassPtr',
                   'TLazyObjectPtr')


class GenerationError(Exception):
    pass


def fail(path, line, message):
    raise GenerationError('%s:%d: %s' % (path, line, message))


def cpp_string(text):
    escaped = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t')
    return 'TEXT("%s")' % escaped


def flag_expression(flags, none):
    ordered = []
    for flag in flags:
        if flag not in ordered:
            ordered.append(flag)
    return ' | '.join(ordered) if ordered else none


def meta_lines(pairs, method='Meta'):
    return ['.%s(%s, %s)' % (method, cpp_string(key), cpp_string(value)) for key, value in pairs]


def split_meta(specifier_list):
    """The metadata of a meta = (...) specifier, in order."""
    pairs = []
    for specifier in specifier_list:
        if specifier.key.lower() == 'meta':
            for inner in specifier.value:
                pairs.append((inner.key, specifier_text(inner)))
    return pairs


def set_meta(pairs, key, value):
    for index, (existing, _) in enumerate(pairs):
        if existing == key:
            pairs[index] = (key, value)
            return
    pairs.append((key, value))


def registered_name(cpp_name, prefixes):
    if len(cpp_name) > 1 and cpp_name[0] in prefixes and cpp_name[1].isupper():
        return cpp_name[1:]
    return cpp_name


def strong_pointee_names(cpp_type):
    """Classes that a type holds strong references to (raw pointers and TObjectPtr, inside containers)."""
    names = set(re.findall(r'\bTObjectPtr\s*<\s*(?:const\s+)?([A-Za-z_]\w*)\s*>', cpp_type))
    names.update(re.findall(r'\b([A-Za-z_]\w*)\s*\*', cpp_type))
    return names


def pointee_names(cpp_type):
    """Classes that a type refers to through object pointers (raw, wrappers, inside containers)."""
    names = set(re.findall(r'\b(?:%s)\s*<\s*(?:const\s+)?([A-Za-z_]\w*)\s*>' % '|'.join(OBJECT_WRAPPERS), cpp_type))
    names.update(re.findall(r'\b([A-Za-z_]\w*)\s*\*', cpp_type))
    return names


# ---- the index of class declarations across the include folders -------------------------------------

DECL_INDEX_RE = re.compile(r'^[ \t]*(?:template\s*<[^>]*>\s*)?(class|struct)\s+(?:alignas\s*\([^)]*\)\s*)?'
                           r'(?:[A-Z0-9_]+_API\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::\s*([^{;]*))?\{', re.M)
UCLASS_BEFORE_RE = re.compile(r'UCLASS\s*\(([^)]*(?:\([^)]*\)[^)]*)*)\)\s*$')


class DeclarationIndex:
    """Where each class or structure is defined (header path as included) and its first base, found by
    reading the headers of the include folders; and which classes are default-to-instanced."""

    def __init__(self, include_dirs, skip_dirs):
        self.headers = {}
        self.bases = {}
        self.instanced_roots = set()
        seen = set()
        for include_dir in include_dirs:
            if not os.path.isdir(include_dir) or any(os.path.abspath(include_dir) == os.path.abspath(s)
                                                     for s in skip_dirs):
                continue
            for root, dirs, files in os.walk(include_dir):
                dirs.sort()
                for name in sorted(files):
                    if not name.endswith('.h') or name.endswith('.generated.h'):
                        continue
                    path = os.path.join(root, name)
                    real = os.path.realpath(path)
                    if real in seen:
                        continue
                    seen.add(real)
                    self.read(path, os.path.relpath(path, include_dir).replace(os.sep, '/'))

    def read(self, path, include_name):
        try:
            with open(path, encoding='utf-8', errors='replace') as handle:
                text = handle.read()
        except OSError:
            return
        text = re.sub(r'//[^\n]*|/\*.*?\*/', ' ', text, flags=re.S)
        for match in DECL_INDEX_RE.finditer(text):
            name = match.group(2)
            if name in self.headers:
                continue
            self.headers[name] = include_name
            bases = match.group(3)
            if bases:
                words = [w for w in bases.split(',')[0].split() if w not in ('public', 'protected', 'private',
                                                                              'virtual')]
                if words:
                    self.bases[name] = re.sub(r'<.*', '', words[0])
            before = text[max(0, match.start() - 600):match.start()]
            uclass = UCLASS_BEFORE_RE.search(before.rstrip())
            if uclass and re.search(r'\bDefaultToInstanced\b', uclass.group(1), re.I):
                self.instanced_roots.add(name)

    def is_default_to_instanced(self, name):
        seen = set()
        while name and name not in seen:
            if name in self.instanced_roots:
                return True
            seen.add(name)
            name = self.bases.get(name)
        return False


# ---- writing ------------------------------------------------------------------------------------------

class ModuleWriter:
    def __init__(self, package, index, header_types):
        self.package = package
        self.index = index
        # Types declared with reflection markup anywhere in the module: name -> (kind, decl).
        self.header_types = header_types

    def property_flags(self, path, prop, owner):
        flags = []
        meta = []
        for specifier in prop.specifiers:
            key = specifier.key.lower()
            if key in PROPERTY_FLAGS:
                flags += PROPERTY_FLAGS[key]
                if key == 'instanced':
                    meta.append(('EditInline', 'true'))
            elif key == 'category':
                meta.append(('Category', specifier_text(specifier)))
            elif key == 'meta':
                continue
            else:
                fail(path, prop.line, 'unknown UPROPERTY specifier "%s" on %s::%s' % (specifier.key, owner, prop.name))
        meta += split_meta(prop.specifiers)
        if prop.tooltip and not any(key == 'ToolTip' for key, _ in meta):
            meta.append(('ToolTip', prop.tooltip))
        # Object references to default-to-instanced classes (components) are instanced subobjects,
        # shown inline where they are editable.
        if any(self.index.is_default_to_instanced(name) for name in strong_pointee_names(prop.cpp_type)):
            flags += ['CPF_InstancedReference', 'CPF_ExportObject']
            if 'CPF_Edit' in flags:
                set_meta(meta, 'EditInline', 'true')
        flags.append({'public': 'CPF_NativeAccessSpecifierPublic', 'protected': 'CPF_NativeAccessSpecifierProtected',
                      'private': 'CPF_NativeAccessSpecifierPrivate'}[prop.access])
        return flags, meta

    def type_meta(self, decl, path, flag_table, neutral, list_meta, kind_name):
        flags = []
        meta = []
        config = None
        for specifier in decl.specifiers:
            key = specifier.key.lower()
            if key in flag_table:
                flags += flag_table[key]
            elif key in neutral:
                continue
            elif key in list_meta:
                meta.append((list_meta[key], specifier_text(specifier)))
            elif key == 'config':
                config = specifier_text(specifier)
                flags.append('CLASS_Config')
            elif key == 'blueprinttype':
                meta.append(('BlueprintType', 'true'))
            elif key == 'notblueprinttype':
                meta.append(('NotBlueprintType', 'true'))
            elif key == 'blueprintable':
                meta += [('IsBlueprintBase', 'true'), ('BlueprintType', 'true')]
            elif key == 'notblueprintable':
                meta.append(('IsBlueprintBase', 'false'))
            elif key in ('atomic', 'immutable') and kind_name == 'USTRUCT':
                continue
            elif key == 'flags' and kind_name == 'UENUM':
                meta.append(('Bitflags', 'true'))
            elif key == 'meta':
                continue
            else:
                fail(path, decl.line, 'unknown %s specifier "%s" on %s' % (kind_name, specifier.key,
                                                                            getattr(decl, 'cpp_name', '')))
        meta += split_meta(decl.specifiers)
        if decl.tooltip and not any(key == 'ToolTip' for key, _ in meta):
            meta.append(('ToolTip', decl.tooltip))
        return flags, meta, config

    def enum_registration(self, path, decl):
        if decl.form == 'EnumClass':
            form = 'UEnum::ECppForm::EnumClass'
        elif decl.form == 'Namespaced':
            form = 'UEnum::ECppForm::Namespaced'
        else:
            form = 'UEnum::ECppForm::Regular'
        _, meta, _ = self.type_meta(decl, path, {}, set(), {}, 'UENUM')
        lines = ['Package.Enum<%s>(%s, %s)' % (decl.cpp_name, cpp_string(decl.name), form)]
        lines += meta_lines(meta, 'TypeMeta')
        scope = decl.cpp_name
        for value in decl.values:
            lines.append('.Value(%s, %s::%s)' % (cpp_string(value.name), scope, value.name))
            pairs = list(value.meta)
            if value.tooltip and not any(key == 'ToolTip' for key, _ in pairs):
                pairs.append(('ToolTip', value.tooltip))
            lines += meta_lines(pairs)
        return lines

    def function_lines(self, path, decl, function):
        flags = ['FUNC_Native', {'public': 'FUNC_Public', 'protected': 'FUNC_Protected',
                                 'private': 'FUNC_Private'}[function.access]]
        meta = []
        for specifier in function.specifiers:
            key = specifier.key.lower()
            if key in FUNCTION_FLAGS:
                if key == 'blueprintpure' and specifier.value is not None and specifier_text(specifier).lower() == 'false':
                    continue
                flags += FUNCTION_FLAGS[key]
            elif key == 'category':
                meta.append(('Category', specifier_text(specifier)))
            elif key == 'callineditor':
                meta.append(('CallInEditor', 'true'))
            elif key == 'meta':
                continue
            else:
                fail(path, function.line, 'unsupported UFUNCTION specifier "%s" on %s::%s' %
                     (specifier.key, decl.cpp_name, function.name))
        meta += split_meta(function.specifiers)
        if function.tooltip and not any(key == 'ToolTip' for key, _ in meta):
            meta.append(('ToolTip', function.tooltip))
        if function.is_const:
            flags.append('FUNC_Const')
        if function.is_static:
            flags.append('FUNC_Static')
        if not function.is_virtual:
            flags.append('FUNC_Final')
        if any(param.is_ref and not param.is_const for param in function.params):
            flags.append('FUNC_HasOutParms')
        lines = ['.Function(%s, &%s::exec%s, %s)' % (cpp_string(function.name), decl.cpp_name, function.name,
                                                     flag_expression(flags, 'FUNC_None'))]
        for param in function.params:
            param_flags = []
            if param.is_ref and param.is_const:
                param_flags = ['CPF_ConstParm', 'CPF_OutParm', 'CPF_ReferenceParm']
            elif param.is_ref:
                param_flags = ['CPF_OutParm']
            elif param.is_const:
                param_flags = ['CPF_ConstParm']
            lines.append('.Param<%s>(%s, %s)' % (param.value_type, cpp_string(param.name),
                                                 flag_expression(param_flags, 'CPF_None')))
        if function.return_type != 'void':
            lines.append('.Returns<%s>()' % function.return_type)
        lines += meta_lines(meta)
        return lines

    def type_registration(self, path, decl):
        if decl.kind == 'USTRUCT':
            _, meta, _ = self.type_meta(decl, path, {}, set(), {}, 'USTRUCT')
            lines = ['Package.Struct<%s>(%s)' % (decl.cpp_name, cpp_string(registered_name(decl.cpp_name, 'F')))]
            lines += meta_lines(meta, 'TypeMeta')
        else:
            table = CLASS_FLAGS
            flags, meta, config = self.type_meta(decl, path, table, CLASS_NEUTRAL, CLASS_LIST_META, decl.kind)
            if decl.kind == 'UINTERFACE':
                flags += ['CLASS_Interface', 'CLASS_Abstract']
            lines = ['Package.Class<%s>(%s)' % (decl.cpp_name, cpp_string(registered_name(decl.cpp_name, 'AU')))]
            if flags:
                lines.append('.Flags(%s)' % flag_expression(flags, 'CLASS_None'))
            if config:
                lines.append('.Config(%s)' % cpp_string(config))
            lines += meta_lines(meta, 'TypeMeta')
        for prop in decl.properties:
            flags, meta = self.property_flags(path, prop, decl.cpp_name)
            lines.append('.Property(%s, &%s::%s, %s)' % (cpp_string(prop.name), decl.cpp_name, prop.name,
                                                         flag_expression(flags, 'CPF_None')))
            lines += meta_lines(meta)
        if decl.functions and decl.kind == 'USTRUCT':
            fail(path, decl.functions[0].line, 'structures cannot have UFUNCTIONs')
        for function in decl.functions:
            lines += self.function_lines(path, decl, function)
        return lines

    def thunk(self, decl, function):
        out = ['DEFINE_FUNCTION(%s::exec%s)' % (decl.cpp_name, function.name), '{']
        arguments = []
        for param in function.params:
            local = 'Z_Param_' + param.name
            if param.is_ref:
                out.append('\t%s& %s = *(%s*)Stack.StepCompiledInRefPtr();' % (param.value_type, local,
                                                                              param.value_type))
            else:
                out.append('\t%s %s{};' % (param.value_type, local))
                out.append('\tStack.StepCompiledIn(&%s);' % local)
            arguments.append(local)
        out.append('\tP_FINISH;')
        out.append('\tP_NATIVE_BEGIN;')
        target = 'ThisClass::' if function.is_static else 'P_THIS->'
        call = '%s%s(%s)' % (target, function.name, ', '.join(arguments))
        if function.return_type == 'void':
            out.append('\t%s;' % call)
        else:
            out.append('\t%s Z_Result = %s;' % (function.return_type, call))
            out.append('\tif (RESULT_PARAM)')
            out.append('\t{')
            out.append('\t\t*(%s*)RESULT_PARAM = MoveTemp(Z_Result);' % function.return_type)
            out.append('\t}')
        out.append('\tP_NATIVE_END;')
        out.append('}')
        return out

    def natives(self, decl):
        out = ['void %s::StaticRegisterNatives%s()' % (decl.cpp_name, decl.cpp_name), '{']
        if decl.functions:
            out.append('\tUClass* Class = %s::StaticClass();' % decl.cpp_name)
            for function in decl.functions:
                out.append('\tif (UFunction* Function = Class->FindFunctionByName(FName(%s)))' %
                           cpp_string(function.name))
                out.append('\t{')
                out.append('\t\tFunction->SetNativeFunc(&%s::exec%s);' % (decl.cpp_name, function.name))
                out.append('\t}')
        out.append('}')
        return out

    def includes_for(self, path, header_decls, own_types):
        """Headers that define the classes the registration names through pointers (forward-declared in
        the header itself), so that the registration sees complete types."""
        needed = set()
        for decl in header_decls.types:
            if decl.kind == 'IINTERFACE':
                continue
            types = [prop.cpp_type for prop in decl.properties]
            for function in decl.functions:
                types.append(function.return_type)
                types += [param.value_type for param in function.params]
            for cpp_type in types:
                for name in pointee_names(cpp_type):
                    if name in own_types or name in ('UObject', 'UClass'):
                        continue
                    include = self.index.headers.get(name)
                    if not include:
                        fail(path, decl.line, 'no header of the include folders defines %s, which %s refers to' %
                             (name, decl.cpp_name))
                    needed.add(include)
        return sorted(needed)

    def gen_cpp(self, path, include_name, header_decls, file_id):
        own_types = {decl.cpp_name for decl in header_decls.types}
        own_types.update(decl.cpp_name.split('::')[0] for decl in header_decls.enums)
        out = ['// Written by the build from %s. Do not edit.' % include_name, '']
        if not header_decls.types and not header_decls.enums:
            return '\n'.join(out)
        out.append('#include "%s"' % include_name)
        out.append('')
        out.append('#include "Host/HostReflection.h"')
        out.append('#include "UObject/ScriptMacros.h"')
        for include in self.includes_for(path, header_decls, own_types):
            if include != include_name:
                out.append('#include "%s"' % include)
        out.append('')
        register_calls = []
        for decl in header_decls.enums:
            body = self.enum_registration(path, decl)
            out.append('static void Z_Construct_UEnum_%s_Register(FHostPackageBuilder& Package)' %
                       decl.cpp_name.replace('::', '_'))
            out.append('{')
            out.append('\t' + body[0])
            out.extend('\t    ' + line for line in body[1:])
            out[-1] += ';'
            out.append('}')
            out.append('')
            register_calls.append('Z_Construct_UEnum_%s_Register(Package);' % decl.cpp_name.replace('::', '_'))
        for decl in header_decls.types:
            if decl.kind == 'IINTERFACE':
                continue
            statics = 'Z_Construct_%s_%s_Statics' % ('UScriptStruct' if decl.kind == 'USTRUCT' else 'UClass',
                                                     decl.cpp_name)
            body = self.type_registration(path, decl)
            if decl.kind != 'USTRUCT':
                for function in decl.functions:
                    out += self.thunk(decl, function)
                    out.append('')
                out += self.natives(decl)
                out.append('')
            out.append('struct %s' % statics)
            out.append('{')
            out.append('\tstatic void Register(FHostPackageBuilder& Package)')
            out.append('\t{')
            out.append('\t\t' + body[0])
            out.extend('\t\t    ' + line for line in body[1:])
            out[-1] += ';'
            if decl.kind != 'USTRUCT':
                out.append('\t\t%s::StaticRegisterNatives%s();' % (decl.cpp_name, decl.cpp_name))
            out.append('\t}')
            out.append('};')
            out.append('')
            register_calls.append('%s::Register(Package);' % statics)
        out.append('namespace')
        out.append('{')
        out.append('\tvoid Z_Register_%s(FHostPackageBuilder& Package)' % file_id)
        out.append('\t{')
        out.extend('\t\t' + call for call in register_calls)
        out.append('\t}')
        out.append('')
        out.append('\tFHostTypeRegistration Z_Registration_%s(%s, &Z_Register_%s);' % (file_id,
                                                                                      cpp_string(self.package),
                                                                                      file_id))
        out.append('} // namespace')
        out.append('')
        return '\n'.join(out)


def generated_header(include_name, header_decls, file_id):
    out = ['// Written by the build from %s. Do not edit.' % include_name,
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
    for decl in header_decls.types:
        lines = []
        name = decl.cpp_name
        if decl.kind == 'USTRUCT':
            lines.append('HOST_DECLARE_STRUCT(%s)' % name)
            lines.append('friend struct Z_Construct_UScriptStruct_%s_Statics;' % name)
            if decl.super_name:
                lines.append('using Super = %s;' % decl.super_name)
        elif decl.kind == 'IINTERFACE':
            lines.append('HOST_DECLARE_INTERFACE(%s, U%s)' % (name, name[1:]))
        else:
            lines.append('HOST_DECLARE_CLASS(%s, %s)' % (name, decl.super_name or name))
            lines.append('friend struct Z_Construct_UClass_%s_Statics;' % name)
            no_register.append((decl.keyword, name))
            for function in decl.functions:
                lines.append('DECLARE_FUNCTION(exec%s);' % function.name)
            lines.append('static void StaticRegisterNatives%s();' % name)
            if decl.body_macro == 'GENERATED_UCLASS_BODY':
                lines.append('%s(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());' % name)
            else:
                lines.append('private:')
        if decl.body_macro in ('GENERATED_UCLASS_BODY', 'GENERATED_IINTERFACE_BODY') or lines[0].startswith(
                'HOST_DECLARE_INTERFACE'):
            lines.append('public:')
        out.append('#define %s_%d_GENERATED_BODY \\' % (file_id, decl.body_line))
        out.extend('\t%s \\' % line for line in lines)
        out.append('')
        out.append('')
    # Z_Construct_UClass_<Class>_NoRegister(): the class object, for code written against the engine's
    # generated accessors. A template so that the class need not be complete here.
    for keyword, name in no_register:
        out.append('%s %s;' % (keyword, name))
        out.append('template <class T = %s> UClass* Z_Construct_UClass_%s_NoRegister()' % (name, name))
        out.append('{')
        out.append('\treturn T::StaticClass();')
        out.append('}')
        out.append('')
    return '\n'.join(out)


def write_if_changed(path, content):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as handle:
            if handle.read() == content:
                return
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as handle:
        handle.write(content)


def file_id_of(include_name):
    base = os.path.splitext(os.path.basename(include_name))[0]
    digest = hashlib.md5(include_name.encode('utf-8')).hexdigest()[:8]
    return 'FID_' + re.sub(r'\W', '_', base) + '_' + digest


def read_lines(path):
    with open(path, encoding='utf-8') as handle:
        return [line.rstrip('\n') for line in handle if line.strip()]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--headers', required=True,
                        help='file listing the headers, one "<path>\\t<include name>" a line')
    parser.add_argument('--output-dir', required=True)
    parser.add_argument('--package', required=True, help='script package, e.g. /Script/OstraPlugin')
    parser.add_argument('--include-dirs', help='file listing the include folders searched for referenced types')
    parser.add_argument('--headers-only', action='store_true',
                        help='write only the .generated.h headers (for types registered by hand)')
    parser.add_argument('--stamp', help='file touched when the run succeeds')
    args = parser.parse_args(argv)

    entries = [line.split('\t') for line in read_lines(args.headers)]
    parsed = []
    try:
        for path, include_name in entries:
            with open(path, encoding='utf-8') as handle:
                parsed.append((path, include_name, read_header(path, handle.read())))
        index = None
        if not args.headers_only:
            include_dirs = read_lines(args.include_dirs) if args.include_dirs else []
            index = DeclarationIndex(include_dirs, [args.output_dir])
        header_types = {}
        for path, include_name, decls in parsed:
            for decl in decls.types:
                header_types[decl.cpp_name] = decl
        writer = ModuleWriter(args.package, index, header_types)
        outputs = []
        for path, include_name, decls in parsed:
            file_id = file_id_of(include_name)
            stem = os.path.splitext(os.path.basename(include_name))[0]
            outputs.append((os.path.join(args.output_dir, stem + '.generated.h'),
                            generated_header(include_name, decls, file_id)))
            if not args.headers_only:
                outputs.append((os.path.join(args.output_dir, stem + '.gen.cpp'),
                                writer.gen_cpp(path, include_name, decls, file_id)))
    except (HeaderError, GenerationError) as error:
        sys.stderr.write('error: %s\n' % error)
        return 1
    for path, content in outputs:
        write_if_changed(path, content)
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as handle:
            handle.write('')
    return 0


if __name__ == '__main__':
    sys.exit(main())
