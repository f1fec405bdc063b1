#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: ormiva and tavlin maintainers
# MIT License (see the project's LICENSE or https://opensource.org/licenses/MIT)

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: tavlin
short_description: Convert Windows 3.x program groups (GRP) to GRI text and back with tavlin
version_added: "1.0.0"
description:
  - Runs tavlin on the managed host - C(decompile) turns a Program Manager group file (GRP) into
    an editable INI-style GRI text file, C(create) makes the group from a GRI file.
  - The conversion is made in a scratch folder first (for C(create) beside a copy of the old group,
    so that the icons are kept as in the real run); tavlin runs for real only when the result
    differs, so a second run reports no change and touches no file.
  - The real run is tavlin's own - C(create) keeps the old group as its backup (C(MAIN.GRP) becomes
    C(MAIN.GRb)), and every output is written under a temporary name and renamed into place.
  - Needs tavlin on the managed host, on its PATH or given as C(executable). Standard input of
    tavlin is never a terminal.
options:
  operation:
    description:
      - C(create) makes C(grp) from C(gri) (tavlin's C(/c)); C(decompile) writes C(gri) from C(grp) (C(/d)).
    type: str
    required: true
    choices: [create, decompile]
  grp:
    description:
      - The group file, a host path spelled as on the host.
    type: path
    required: true
  gri:
    description:
      - The GRI text file.
    type: path
    required: true
  by_command:
    description:
      - Item sections named by the item's command line instead of its title (tavlin's C(/s)); give
        the same value for C(create) as for the C(decompile) that made the GRI file.
    type: bool
    default: false
  utf8:
    description:
      - The GRI file is UTF-8 and the group's texts are in code page 1252 (C(--utf8)).
    type: bool
    default: false
  codepage:
    description:
      - The GRI file is UTF-8 and the group's texts are in this ANSI code page (C(--codepage=N)),
        for example 1250 or 1251.
    type: int
  strict:
    description:
      - With C(create) - every GRI line that tavlin would warn about or pass over is an error, and
        nothing is touched (C(--strict)).
    type: bool
    default: false
  executable:
    description:
      - The tavlin program to run; by default the one on the managed host's PATH.
    type: path
extends_documentation_fragment:
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
  diff_mode:
    support: partial
    details: The GRI text for C(decompile); none for C(create), whose output is binary.
  platform:
    platforms: posix
notes:
  - For C(decompile), C(changed) means that the GRI text differs other than in its C(; Decompiled at)
    line; for C(create), that the bytes of the group file differ.
seealso:
  - module: ormiva.tools.ormiva
author:
  - ormiva and tavlin maintainers (@ormiva-tavlin)
'''

EXAMPLES = r'''
- name: The Main group as text, to look at or to edit
  ormiva.tools.tavlin:
    operation: decompile
    grp: /srv/dosbox/c/WINDOWS/MAIN.GRP
    gri: /srv/dosbox/c/WINDOWS/MAIN.GRI

- name: The Main group of every workstation from the GRI file on the server
  ormiva.tools.tavlin:
    operation: create
    grp: /srv/dosbox/c/WINDOWS/MAIN.GRP
    gri: /srv/netware/sys/public/MAIN.GRI
    strict: true
  register: group

- name: Show where the old group was kept
  ansible.builtin.debug:
    msg: "old group kept as {{ group.bak_file }}"
  when: group.bak_file is defined
'''

RETURN = r'''
changed:
  description: Whether the group file's bytes (create) or the GRI text other than its time line (decompile) differ.
  returned: always
  type: bool
msg:
  description: C(changed), C(unchanged), C(would change), or tavlin's error message.
  returned: always
  type: str
  sample: "Can't rename </srv/dosbox/c/WINDOWS/MAIN.GRP> to </srv/dosbox/c/WINDOWS/MAIN.GRb>: Read-only file system"
rc:
  description: tavlin's exit code.
  returned: when tavlin ran
  type: int
  sample: 0
messages:
  description: tavlin's output lines, without its banner and its count of blocks written.
  returned: when tavlin ran
  type: list
  elements: str
  sample: ["Invalid key found in Icon <Comand> in [File Manager]"]
bak_file:
  description: The backup of the old group that tavlin kept.
  returned: when C(create) changed an existing group, not in check mode
  type: str
  sample: /srv/dosbox/c/WINDOWS/MAIN.GRb
diff:
  description: The old and the new GRI text.
  returned: in diff mode, for C(decompile)
  type: dict
'''

import os
import re
import shutil
import subprocess
import tempfile

from ansible.module_utils.basic import AnsibleModule

# What tavlin prints besides its messages: the banner, and the blocks-written and flushed digits.
_BANNER = re.compile(r'^Tavlin\s+V')
_DIGITS = re.compile(r'^-?[01]-?[01]?$')
_TIME_LINE = re.compile(br'^; Decompiled at .*$', re.MULTILINE)


def _read(module, path):
    """The bytes of a file, None when there is none; a file that cannot be read fails the task."""
    try:
        with open(path, 'rb') as f:
            return f.read()
    except FileNotFoundError:
        return None
    except OSError as e:
        module.fail_json(msg="Can't read <%s>: %s" % (path, e.strerror))


def _without_time_line(gri):
    """The GRI text but for the first line that dates the conversion."""
    return _TIME_LINE.sub(b'', gri, count=1)


def _text(data, encoding):
    """A GRI text for the diff, read as Latin-1 when the code page cannot read it."""
    try:
        return data.decode(encoding)
    except UnicodeDecodeError:
        return data.decode('latin-1')


def _switches(p):
    """tavlin's switches and long options for the task's options."""
    switches = ['/c' if p['operation'] == 'create' else '/d']
    if p['by_command']:
        switches.append('/s')
    if p['codepage'] is not None:
        switches.append('--codepage=%d' % p['codepage'])
    elif p['utf8']:
        switches.append('--utf8')
    if p['strict'] and p['operation'] == 'create':
        switches.append('--strict')
    return switches


def _run(module, command, grp, gri):
    """Runs tavlin on one pair of files; fails the task with tavlin's message when tavlin fails."""
    argv = command + ['--', grp, gri]
    try:
        run = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    except OSError as e:
        module.fail_json(msg='Cannot run %s: %s' % (command[0], e.strerror))
    lines = run.stdout.decode('utf-8', 'replace').splitlines()
    messages = [line for line in lines if line and not _BANNER.match(line) and not _DIGITS.match(line)]
    if run.returncode != 0:
        msg = messages[-1] if messages else 'tavlin ended with exit code %d' % run.returncode
        module.fail_json(msg=msg, rc=run.returncode, messages=messages)
    return dict(rc=run.returncode, messages=messages)


def _backup_name(grp):
    """The backup tavlin keeps: the last letter of the name becomes b, found in any letter case."""
    name = grp[:-1] + 'b'
    if os.path.exists(name):
        return name
    folder, base = os.path.split(name)
    for entry in os.listdir(folder or '.'):
        if entry.lower() == base.lower():
            return os.path.join(folder, entry)
    return None


def run_module():
    module = AnsibleModule(
        argument_spec=dict(
            operation=dict(type='str', required=True, choices=['create', 'decompile']),
            grp=dict(type='path', required=True),
            gri=dict(type='path', required=True),
            by_command=dict(type='bool', default=False),
            utf8=dict(type='bool', default=False),
            codepage=dict(type='int'),
            strict=dict(type='bool', default=False),
            executable=dict(type='path'),
        ),
        mutually_exclusive=[('utf8', 'codepage')],
        supports_check_mode=True,
    )
    p = module.params
    command = [p['executable'] or module.get_bin_path('tavlin', required=True)] + _switches(p)
    scratch = tempfile.mkdtemp(dir=module.tmpdir)
    ret = dict(changed=False)

    if p['operation'] == 'decompile':
        target = p['gri']
        trial = os.path.join(scratch, os.path.basename(p['gri']) or 'GROUP.GRI')
        ret.update(_run(module, command, p['grp'], trial))
        old, new = _read(module, target), _read(module, trial)
        changed = old is None or _without_time_line(old) != _without_time_line(new)
        if module._diff:
            encoding = 'utf-8' if p['utf8'] or p['codepage'] is not None else 'cp1252'
            ret['diff'] = dict(before_header=target, after_header=target,
                               before=_text(old or b'', encoding), after=_text(new, encoding))
    else:
        target = p['grp']
        trial = os.path.join(scratch, os.path.basename(p['grp']) or 'GROUP.GRP')
        old = _read(module, target) if os.path.isfile(target) else None
        if old is not None:
            shutil.copy2(target, trial)
        ret.update(_run(module, command, trial, p['gri']))
        changed = old is None or old != _read(module, trial)

    if changed and not module.check_mode:
        existed = os.path.exists(target)
        ret.update(_run(module, command, p['grp'], p['gri']))
        if p['operation'] == 'create' and existed:
            bak = _backup_name(p['grp'])
            if bak:
                ret['bak_file'] = bak
    for message in ret['messages']:
        module.warn(message)
    ret['changed'] = changed
    ret['msg'] = ('would change' if module.check_mode else 'changed') if changed else 'unchanged'
    module.exit_json(**ret)


def main():
    run_module()


if __name__ == '__main__':
    main()
