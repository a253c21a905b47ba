"""Host's header tool stops with the header's name and line on markup it cannot read, instead of
writing registration that would be wrong."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))

import host_reflection_gen  # noqa: E402

PREFIX = '#pragma once\n#include "Bad.generated.h"\n'

CASES = [
    ('unknown property specifier', 'USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditEverywhere)\n'
     '\tint32 A = 0;\n};\n', 'Bad.h:7: unknown UPROPERTY specifier "EditEverywhere" on FBad::A'),
    ('unknown class specifier', 'UCLASS(Placable)\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n};\n',
     'Bad.h:3: unknown UCLASS specifier "Placable" on UBad'),
    ('bit-field', 'USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tuint8 bFlag : 1;\n};\n',
     'Bad.h:7: bit-field properties are not supported'),
    ('fixed-size array', 'USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 A[3];\n};\n',
     'Bad.h:7: fixed-size array properties are not supported'),
    ('missing body', 'USTRUCT()\nstruct FBad\n{\n\tint32 A = 0;\n};\n', 'Bad.h:3: USTRUCT FBad has no GENERATED_BODY()'),
    ('event function', 'UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n'
     '\tUFUNCTION(BlueprintImplementableEvent)\n\tvoid OnThing();\n};\n',
     'Bad.h:7: unsupported UFUNCTION specifier "BlueprintImplementableEvent" on UBad::OnThing'),
    ('unknown pointee', 'class UNowhere;\nUCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n'
     '\tUPROPERTY()\n\tTObjectPtr<UNowhere> Where;\n};\n',
     'Bad.h:4: no header of the include folders defines UNowhere, which UBad refers to'),
    ('enum without definition', 'UENUM()\nint X;\n', 'Bad.h:3: UENUM must be followed by an enum definition'),
]


class HeaderToolErrors(unittest.TestCase):
    def run_tool(self, body):
        with tempfile.TemporaryDirectory() as folder:
            header = os.path.join(folder, 'Bad.h')
            with open(header, 'w', encoding='utf-8') as handle:
                handle.write(PREFIX + body)
            manifest = os.path.join(folder, 'headers.txt')
            with open(manifest, 'w', encoding='utf-8') as handle:
                handle.write('%s\tBad.h\n' % header)
            includes = os.path.join(folder, 'includes.txt')
            with open(includes, 'w', encoding='utf-8') as handle:
                handle.write(folder + '\n')
            output = os.path.join(folder, 'out')
            stderr = sys.stderr
            with tempfile.TemporaryFile('w+') as captured:
                sys.stderr = captured
                try:
                    code = host_reflection_gen.main(['--headers', manifest, '--output-dir', output, '--package',
                                                     '/Script/Bad', '--include-dirs', includes])
                finally:
                    sys.stderr = stderr
                captured.seek(0)
                return code, captured.read(), os.path.exists(output)

    def test_each_fault_stops_the_tool_with_its_place(self):
        for name, body, expected in CASES:
            with self.subTest(name):
                code, message, wrote = self.run_tool(body)
                self.assertEqual(code, 1)
                self.assertIn(expected, message)
                self.assertFalse(wrote, 'nothing is written when a header cannot be read')


if __name__ == '__main__':
    unittest.main()
