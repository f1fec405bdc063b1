#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: ormiva and tavlin maintainers
# MIT License (see the project's LICENSE or https://opensource.org/licenses/MIT)

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: ormiva
short_description: Edit a Windows 3.x INI file with an ormiva CMD file
version_added: "1.0.0"
description:
  - Runs C(ormiva --json --skip-unchanged) on the managed host, which edits one INI file by the
    commands of a CMD file and keeps the old file as its C(.bak) backup.
  - Unlike M(community.general.ini_file) it keeps repeated keys, comments lines out and in, and
    reads and writes the file's bytes as they are (code page text, CR LF, a final Ctrl-Z).
  - A file whose new bytes are the old ones is left alone, with its time stamp and its backup, so
    a second run of the same commands reports no change.
  - In check mode ormiva runs with C(--dry-run) - it reads, decides and reports everything but
    writes no file, so the predicted C(changed) is exact.
  - Needs an ormiva with C(--json) on the managed host, on its PATH or given as C(executable).
    Standard input of ormiva is never a terminal, so an error never waits for ENTER.
options:
  path:
    description:
      - The INI file, as ormiva takes it; with C(DOS_DRIVES) in C(variables) it may be a DOS name
        such as C(C:\WINDOWS\SYSTEM.INI).
    type: path
    required: true
    aliases: [dest]
  commands:
    description:
      - The text of the CMD file, one command a line (for example C(+[boot]network.drv=netware.drv)).
      - It is written into a temporary CMD file in C(encoding).
      - Exactly one of C(commands) and C(src) is required.
    type: str
  src:
    description:
      - A CMD file on the managed host.
      - Exactly one of C(commands) and C(src) is required.
    type: path
  create:
    description:
      - Create the INI file when it does not exist (ormiva's C(/n)).
      - When false, a missing INI file fails with ormiva's message.
    type: bool
    default: false
  backup:
    description:
      - When the file changes, also keep a copy of its old content, named C(PATH.PID.YYYY-MM-DD@HH:MM:SS~),
        returned as C(backup_file). ormiva's own C(.bak) is made either way.
    type: bool
    default: false
  strict:
    description:
      - Run with C(--strict) - a CMD line that ormiva would drop, cut or only warn about is an error,
        and nothing is touched.
    type: bool
    default: true
  variables:
    description:
      - Environment variables for ormiva - the values of C(%NAME%) in the commands and the words of
        their IF conditions, also C(DOS_DRIVES) and C(ORMIVA_NETWARE).
      - They are added to the module's environment; a variable whose value is null is removed from it.
      - Values are passed in C(encoding).
    type: dict
    default: {}
  encoding:
    description:
      - The code page of the INI file's text - how C(commands) and C(variables) are written and how
        the texts that ormiva returns (messages, the diff) are read.
    type: str
    default: cp1252
  executable:
    description:
      - The ormiva program to run; by default the one on the managed host's PATH.
    type: path
extends_documentation_fragment:
  - ansible.builtin.files
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
  platform:
    platforms: posix
notes:
  - ormiva writes the new file beside the old one and turns the backups only when the content
    differs; see C(man ormiva) on the managed host.
  - The file attributes (C(mode), C(owner), C(group), C(attributes)) are set after ormiva has run.
seealso:
  - module: ormiva.tools.tavlin
  - module: community.general.ini_file
author:
  - ormiva and tavlin maintainers (@ormiva-tavlin)
'''

EXAMPLES = r'''
- name: Point the workstations at the NetWare driver
  ormiva.tools.ormiva:
    path: /srv/dosbox/c/WINDOWS/SYSTEM.INI
    commands: |
      +[boot]network.drv=netware.drv
      &[386Enh]device=vnetware.386
      &[386Enh]device=vipx.386
      +[Network]ComputerName=%WSNAME%
    variables:
      WSNAME: "{{ inventory_hostname | upper }}"

- name: The same edit by a CMD file on the host, naming the INI file as DOS does
  ormiva.tools.ormiva:
    path: 'C:\WINDOWS\SYSTEM.INI'
    src: /srv/netware/sys/public/NETWARE.CMD
    variables:
      DOS_DRIVES: C=/srv/dosbox/c
    backup: true

- name: A new INI file, readable by its owner only
  ormiva.tools.ormiva:
    path: /srv/dosbox/c/WINDOWS/NETWORK.INI
    commands: "+[Network]Server=%SERVER%"
    variables:
      SERVER: fs1
    create: true
    mode: "0600"
'''

RETURN = r'''
changed:
  description: Whether the file's bytes changed (or would change in check mode), or its attributes did.
  returned: always
  type: bool
  sample: true
msg:
  description: C(changed), C(unchanged), C(would change), or ormiva's error with the operating system's reason.
  returned: always
  type: str
  sample: "**** ERROR **** Can't find <SYSTEM.INI>: Read-only file system"
path:
  description: The INI file as it was given.
  returned: always
  type: str
  sample: /srv/dosbox/c/WINDOWS/SYSTEM.INI
rc:
  description: ormiva's exit code.
  returned: when ormiva ran
  type: int
  sample: 0
messages:
  description: The messages of the run, in the order ormiva would print them.
  returned: when ormiva ran
  type: list
  elements: dict
  contains:
    text:
      description: The message line.
      type: str
    kind:
      description: C(error), C(warning) or C(info).
      type: str
  sample: [{"text": "Deleting old backup :/srv/dosbox/c/WINDOWS/SYSTEM.bak", "kind": "info"}]
bak_file:
  description: The C(.bak) backup that ormiva wrote (host path).
  returned: when the file changed, not in check mode, and there was an old file
  type: str
  sample: /srv/dosbox/c/WINDOWS/SYSTEM.bak
backup_file:
  description: The copy of the old content made for C(backup).
  returned: when C(backup) is true and ormiva wrote a C(.bak) backup (see C(bak_file))
  type: str
  sample: /srv/dosbox/c/WINDOWS/SYSTEM.INI.2741.2027-01-02@10:05:09~
diff:
  description: ormiva's unified diff of the file.
  returned: in diff mode
  type: dict
  contains:
    before_header:
      description: The INI file's name.
      type: str
    after_header:
      description: The INI file's name.
      type: str
    prepared:
      description: The unified diff (empty when only line ends or a final Ctrl-Z change).
      type: str
'''

import json
import os
import shutil
import subprocess
import time

from ansible.module_utils.basic import AnsibleModule


def _restore_bytes(text):
    """ormiva returns each byte as the code point of the same number (Latin-1)."""
    try:
        return text.encode('latin-1')
    except UnicodeEncodeError:
        return None


def _as_text(text, encoding):
    """A text field of ormiva's result, read in the INI file's code page."""
    if text is None:
        return None
    data = _restore_bytes(text)
    if data is None:
        return text  # already real characters (ormiva's --utf8)
    try:
        return data.decode(encoding)
    except UnicodeDecodeError:
        # Bytes the code page leaves undefined are shown as their Latin-1 characters.
        return ''.join(data[i:i + 1].decode(encoding, 'ignore') or chr(data[i]) for i in range(len(data)))


def _as_host_path(text):
    """A file name of ormiva's result as this host's file system spells it."""
    data = _restore_bytes(text)
    return text if data is None else os.fsdecode(data)


def _environment(module, variables, encoding):
    """The module's environment with the task's variables set or, when null, removed."""
    env = dict(os.environb)
    for name, value in variables.items():
        key = os.fsencode(str(name))
        if value is None:
            env.pop(key, None)
            continue
        try:
            env[key] = str(value).encode(encoding)
        except UnicodeEncodeError as e:
            module.fail_json(msg='The variable %s holds %r, which %s cannot write' % (name, e.object[e.start:e.end], encoding),
                             path=module.params['path'])
    return env


def _error_message(error, encoding):
    """ormiva's error line, followed by the operating system's reason when it gave one."""
    text = _as_text(error.get('text') or 'ormiva failed', encoding)
    reason = _as_text(error.get('reason'), encoding)
    return '%s: %s' % (text, reason) if reason else text


def _backup_copy(module, old, path):
    """A copy of the old content in the name ini_file uses for its backups."""
    name = '%s.%s.%s~' % (path, os.getpid(), time.strftime('%Y-%m-%d@%H:%M:%S'))
    try:
        shutil.copy2(old, name)
    except OSError as e:
        module.fail_json(msg='Could not make the backup %s: %s' % (name, e.strerror), path=module.params['path'])
    return name


def run_module():
    module = AnsibleModule(
        argument_spec=dict(
            path=dict(type='path', required=True, aliases=['dest']),
            commands=dict(type='str'),
            src=dict(type='path'),
            create=dict(type='bool', default=False),
            backup=dict(type='bool', default=False),
            strict=dict(type='bool', default=True),
            variables=dict(type='dict', default={}),
            encoding=dict(type='str', default='cp1252'),
            executable=dict(type='path'),
        ),
        mutually_exclusive=[('commands', 'src')],
        required_one_of=[('commands', 'src')],
        add_file_common_args=True,
        supports_check_mode=True,
    )
    p = module.params
    encoding = p['encoding']
    try:
        ''.encode(encoding)
    except LookupError:
        module.fail_json(msg='Unknown encoding %s' % encoding, path=p['path'])

    executable = p['executable'] or module.get_bin_path('ormiva', required=True)
    cmd_file = p['src']
    if p['commands'] is not None:
        text = p['commands'] if p['commands'].endswith('\n') else p['commands'] + '\n'
        try:
            data = text.encode(encoding)
        except UnicodeEncodeError as e:
            module.fail_json(msg='The commands hold %r, which %s cannot write' % (e.object[e.start:e.end], encoding),
                             path=p['path'])
        cmd_file = os.path.join(module.tmpdir, 'ANSIBLE.CMD')
        with open(cmd_file, 'wb') as f:
            f.write(data)

    argv = [executable, '--json', '--skip-unchanged']
    if module.check_mode:
        argv.append('--dry-run')
    if p['create']:
        argv.append('/n')
    if p['strict']:
        argv.append('--strict')
    argv += ['--', p['path'], cmd_file]
    try:
        run = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             env=_environment(module, p['variables'], encoding))
    except OSError as e:
        module.fail_json(msg='Cannot run %s: %s' % (executable, e.strerror), path=p['path'])
    try:
        result = json.loads(run.stdout)
        if not isinstance(result, dict):
            raise ValueError('not an object')
    except ValueError:
        output = (run.stdout + run.stderr).decode('utf-8', 'replace').strip()
        module.fail_json(msg='%s gave no JSON result (does it know --json?): %s' % (executable, output),
                         rc=run.returncode, path=p['path'])

    messages = [dict(text=_as_text(m.get('text'), encoding), kind=m.get('kind')) for m in result.get('messages') or []]
    for message in messages:
        if message['kind'] == 'warning':
            module.warn(message['text'])
    pairs = result.get('pairs') or []
    pair = pairs[0] if pairs else {}
    ret = dict(changed=False, path=p['path'], rc=run.returncode, messages=messages)
    if module._diff:
        ret['diff'] = dict(before_header=p['path'], after_header=p['path'],
                           prepared=_as_text(pair.get('diff') or '', encoding))
    error = result.get('error')
    if error or run.returncode != 0:
        module.fail_json(msg=_error_message(error or {}, encoding), **ret)

    changed = bool(result.get('changed'))
    host_path = _as_host_path(pair['file']) if pair.get('file') else p['path']
    if changed and not module.check_mode and pair.get('backup'):
        ret['bak_file'] = _as_host_path(pair['backup'])
        if p['backup']:
            ret['backup_file'] = _backup_copy(module, ret['bak_file'], host_path)

    if os.path.exists(host_path):
        file_args = module.load_file_common_arguments(p, path=host_path)
        changed = module.set_fs_attributes_if_different(file_args, changed)
    ret['changed'] = changed
    ret['msg'] = ('would change' if module.check_mode else 'changed') if changed else 'unchanged'
    module.exit_json(**ret)


def main():
    run_module()


if __name__ == '__main__':
    main()
