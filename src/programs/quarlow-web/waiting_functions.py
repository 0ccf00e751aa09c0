"""Names every function of the page's program that can be on the stack while the game sleeps,
one a line, for the build to make only those able to sleep and wake (the rest of the program is
left as the compiler made it, smaller and faster).

Usage: python3 waiting_functions.py PROGRAM.wat SLEEP[,SLEEP...] LIST

PROGRAM.wat is the program linked without that instrumentation, with its function names, as
text; the SLEEPs are the page's calls that sleep. A function can be on the stack during a sleep
when it calls a SLEEP or such a function:
- directly, or through a call that catches exceptions whose target is written in the call;
- through a back end's virtual method (a call whose target is read from a vtable at a known
  slot): when the method at that slot of any back end's vtable is such a function;
- through any other function pointer: when a function whose address the program takes has
  that call's type and is such a function. An address is taken where a table index is written
  in the data or in the code; a function called directly in a call that catches exceptions is
  taken only as a back end's method (small numbers in the data and the code that happen to be
  its index would make the whole program able to sleep).
The build's list splits at commas outside brackets and reads '.' as a blank, and a name with
a '*' is a pattern in which '*' matches any text: a '.' is written as '*', and in a name whose
brackets do not pair (operator<, say) so are '<', '>' and ','. Such a pattern may match a few
functions more, never fewer.
"""
import re
import sys

TOKEN = re.compile(r'\(|\)|"(?:[^"\\]|\\.)*"|;;[^\n]*|[^\s()"]+')
ESCAPES = {'\\': 0x5C, '"': 0x22, "'": 0x27, 'n': 0x0A, 't': 0x09, 'r': 0x0D}


def parse(text):
    stack = [[]]
    for token in TOKEN.findall(text):
        if token.startswith(';;'):
            continue
        if token == '(':
            stack.append([])
        elif token == ')':
            node = stack.pop()
            stack[-1].append(node)
        else:
            stack[-1].append(token)
    return stack[0][0]


def data_bytes(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] != '\\':
            out += text[i].encode()
            i += 1
        elif text[i + 1] in ESCAPES:
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(int(text[i + 1:i + 3], 16))
            i += 3
    return bytes(out)


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)[1:]


def signature(items):
    params, result = [], ()
    for item in items:
        if isinstance(item, list) and item[0] == 'param':
            params += [t for t in item[1:] if not t.startswith('$')]
        elif isinstance(item, list) and item[0] == 'result':
            result = tuple(item[1:])
    return tuple(params), result


def nodes(node):
    yield node
    for child in node[1:]:
        if isinstance(child, list):
            yield from nodes(child)


def operands(node):
    return [child for child in node[1:] if isinstance(child, list)]


def offset(load):
    return next((int(a[7:]) for a in load[1:] if isinstance(a, str) and a.startswith('offset=')), 0)


def vtable_slot(expr, assigned):
    """The vtable offset a call's target is read from, None when it is not read from one."""
    if expr[0] == 'local.get':
        slots = {vtable_slot(value, {}) for value in assigned.get(expr[1], [])}
        return slots.pop() if len(slots) == 1 else None
    if expr[0] == 'i32.load' and operands(expr)[-1][0] == 'i32.load' \
            and offset(operands(expr)[-1]) == 0:
        return offset(expr)
    return None


def listed_name(name):
    name = name.replace('.', '*')
    depth = 0
    for c in name:
        depth += {'(': 1, '[': 1, '<': 1, ')': -1, ']': -1, '>': -1}.get(c, 0)
        if depth < 0:
            break
    return name if depth == 0 else re.sub('[<>,]', '*', name)


def main(wat, sleeps, listed):
    module = parse(open(wat).read())
    types, imports, funcs, words = {}, {}, {}, {}
    table = [None]
    for field in module[1:]:
        if field[0] == 'type':
            types[field[1]] = signature(field[2][1:])
        elif field[0] == 'import' and field[3][0] == 'func':
            imports[field[3][1]] = signature(field[3][2:])
        elif field[0] == 'elem':
            if field[1] != ['i32.const', '1']:
                sys.exit('waiting_functions.py: the table does not start at 1')
            table += [f for f in field[2:] if isinstance(f, str) and f.startswith('$')]
        elif field[0] == 'data':
            start = int(next(f for f in field if isinstance(f, list))[1])
            text = next(f for f in field if isinstance(f, str) and f.startswith('"'))[1:-1]
            data = data_bytes(text)
            for o in range((-start) % 4, len(data) - 3, 4):
                words[start + o] = int.from_bytes(data[o:o + 4], 'little')
        elif field[0] == 'func':
            funcs[field[1]] = field
    types_of = {name: signature(f[2:]) for name, f in funcs.items()}

    def function_at(address):
        index = words.get(address, 0)
        return table[index] if 0 < index < len(table) else None

    # The calls of each function; and the functions whose address is taken, as a constant in
    # the code (but a catching call's target) or in the data.
    calls, taken, caught = {}, set(), set()
    for name, f in funcs.items():
        edges = []
        assigned = {}
        targets = set()
        for node in nodes(f):
            if node[0] in ('local.set', 'local.tee'):
                assigned.setdefault(node[1], []).append(operands(node)[0])
            elif node[0] == 'call' and node[1].startswith('$invoke_') and node[1] in imports:
                params, result = imports[node[1]]
                target = operands(node)[0]
                if target[0] == 'i32.const':
                    targets.add(id(target))
                    edges.append(('direct', table[int(target[1])]))
                    caught.add(table[int(target[1])])
                else:
                    edges.append(('pointer', (params[1:], result), vtable_slot(target, assigned)))
            elif node[0] == 'call':
                edges.append(('direct', node[1]))
            elif node[0] == 'call_indirect':
                kind = next(a for a in node[1:] if isinstance(a, list) and a[0] == 'type')[1]
                index = [a for a in operands(node) if a[0] != 'type'][-1]
                edges.append(('pointer', types[kind], vtable_slot(index, assigned)))
        for node in nodes(f):
            if node[0] == 'i32.const' and id(node) not in targets and 0 < int(node[1]) < len(table):
                taken.add(table[int(node[1])])
        calls[name] = edges
    taken |= {function_at(address) for address in words if function_at(address)}
    taken -= caught

    # The back ends' vtables: each starts with a back end's destructor and its deleting twin.
    backends = []
    for address in sorted(words):
        first, second = function_at(address), function_at(address + 4)
        if first and second and re.fullmatch(r'quarlow::\w*Platform::~\w*Platform\(\)',
                                             unescape(first)) and second == first + '.1':
            entries = []
            while function_at(address):
                entries.append(function_at(address))
                address += 4
            backends.append(entries)
    if not backends:
        sys.exit('waiting_functions.py: no back end\'s vtable found')
    taken |= {f for entries in backends for f in entries}

    waiting = set()
    grown = True
    while grown:
        grown = False
        for name, edges in calls.items():
            if name in waiting:
                continue
            for edge in edges:
                if edge[0] == 'direct':
                    hit = edge[1] in waiting or unescape(edge[1]) in sleeps
                elif edge[2] is None:
                    hit = any(f in waiting and types_of[f] == edge[1] for f in taken)
                else:
                    at = edge[2] // 4
                    hit = any(len(b) > at and b[at] in waiting and types_of[b[at]] == edge[1]
                              for b in backends)
                if hit:
                    waiting.add(name)
                    grown = True
                    break
    missing = [s for s in sleeps if '$' + s not in imports]
    if missing:
        sys.exit(f'waiting_functions.py: the program does not call {", ".join(missing)}')
    with open(listed, 'w') as out:
        for name in sorted(waiting):
            out.write(listed_name(unescape(name)) + '\n')


if __name__ == '__main__':
    main(sys.argv[1], set(sys.argv[2].split(',')), sys.argv[3])
