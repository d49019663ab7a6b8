// The phone page of a Brivlo server game: join with the room code, take a seat, answer on the
// seat's own turn. The host decides everything; this page only shows what the host sends and
// passes on the player's taps. Every text from the host goes in with textContent, never as markup.
'use strict';

(function() {
const VERSION = 1;
const STORE_KEY = 'brivlo-phone';
const PING_MS = 2000;
// The host answers every ping; this long without a word means the link is dead even if the
// socket has not noticed (a phone that changed networks, a sleeping Wi-Fi).
const SILENCE_MS = 7000;
const RETRY_FIRST_MS = 500;
const RETRY_MAX_MS = 4000;
const RETRY_GIVE_UP_MS = 10 * 60 * 1000;
const LOST_TEXT = 'Нет связи с игрой — переподключаюсь…';

const FALLBACK_WHY = {
    version: 'Страница игры устарела — обновите её.',
    code: 'Неверный код комнаты.',
    banned: 'Слишком много неверных кодов. Попробуйте позже.',
    full: 'В игре нет свободных мест.',
    taken: 'Это место уже занято.',
    turn: 'Сейчас не ваш ход.',
    bad: 'Игра отклонила сообщение.',
};

const el = (id) => document.getElementById(id);

const state = {
    code: '',
    token: '',
    seat: 0,  // 0: no seat (choosing or watching)
    watching: false,
    seats: [],           // [{seat, name, score, phone}]
    question: null,      // the open or last turn: {turn, seat, name, number, price, text, answers,
                         // removalsLeft, left, removed:Set, closed}
    answeredTurn: null,  // the turn this page has already answered
    chosen: null,        // {turn, n}: the answer tapped, marked until the next question
    removing: false,     // a removal asked for and not yet answered by the host
    taking: false,
    result: null,
    over: false,
    fromStorage: false,  // the code and token came from the page's storage, not from the player
};

let socket = null;
let wanted = false;  // whether the page should be connected (false after a refusal or the end)
let pingTimer = null;
let retryTimer = null;
let retryDelay = RETRY_FIRST_MS;
let lostSince = 0;
let lastHeard = 0;

// ---- storage: the seat's token survives a reload; private modes may refuse localStorage.
function storages() {
    const list = [];
    for (const name of ['localStorage', 'sessionStorage']) {
        try {
            const s = window[name];
            if (s)
                list.push(s);
        } catch (e) {
            // storage blocked: the seat then lasts only as long as this page
        }
    }
    return list;
}

function loadSaved() {
    for (const s of storages()) {
        try {
            const v = JSON.parse(s.getItem(STORE_KEY) || 'null');
            if (v && typeof v.code === 'string' && typeof v.token === 'string')
                return v;
        } catch (e) {
            // a broken entry is as good as none
        }
    }
    return null;
}

function save() {
    const v = JSON.stringify({code: state.code, token: state.token, watching: state.watching});
    for (const s of storages()) {
        try {
            s.setItem(STORE_KEY, v);
            return;
        } catch (e) {
            // full or blocked: try the next one
        }
    }
}

function forget() {
    for (const s of storages()) {
        try {
            s.removeItem(STORE_KEY);
        } catch (e) {
            // nothing to forget
        }
    }
}

// ---- small helpers
function setText(node, text) { node.textContent = text == null ? '' : String(text); }

function show(node, visible) { node.hidden = !visible; }

function asInt(v, fallback) {
    const n = Number(v);
    return Number.isInteger(n) ? n : fallback;
}

function setStatus(text) {
    setText(el('status'), text);
    show(el('status'), !!text);
}

function setNotice(text, big) {
    const n = el('notice');
    setText(n, text);
    n.classList.toggle('big', !!big);
    show(n, !!text);
}

function connected() { return socket !== null && socket.readyState === WebSocket.OPEN; }

function send(message) {
    if (!connected())
        return false;
    socket.send(JSON.stringify(message));
    return true;
}

// ---- the connection
function connect() {
    clearTimeout(retryTimer);
    retryTimer = null;
    wanted = true;
    show(el('retry'), false);
    dropSocket();
    const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    let s;
    try {
        s = new WebSocket(scheme + location.host + '/ws');
    } catch (e) {
        lost();
        return;
    }
    socket = s;
    s.onopen = () => {
        if (s !== socket)
            return;
        lastHeard = Date.now();
        const hello = {t: 'hello', v: VERSION, code: state.code};
        if (state.token)
            hello.token = state.token;
        send(hello);
        pingTimer = setInterval(ping, PING_MS);
    };
    s.onmessage = (event) => {
        if (s !== socket)
            return;
        lastHeard = Date.now();
        let m;
        try {
            m = JSON.parse(event.data);
        } catch (e) {
            return;
        }
        if (m && typeof m === 'object' && typeof m.t === 'string')
            handle(m);
    };
    s.onclose = () => {
        if (s !== socket)
            return;
        dropSocket();
        if (wanted)
            lost();
    };
}

function dropSocket() {
    clearInterval(pingTimer);
    pingTimer = null;
    if (socket) {
        const s = socket;
        socket = null;
        s.onopen = s.onmessage = s.onclose = null;
        try {
            s.close();
        } catch (e) {
            // already closed
        }
    }
    renderQuestion();
}

function ping() {
    if (Date.now() - lastHeard > SILENCE_MS) {
        dropSocket();
        if (wanted)
            lost();
        return;
    }
    send({t: 'ping'});
}

function lost() {
    const now = Date.now();
    if (!lostSince)
        lostSince = now;
    if (now - lostSince > RETRY_GIVE_UP_MS) {
        wanted = false;
        setStatus('Нет связи с игрой.');
        show(el('retry'), true);
        return;
    }
    setStatus(LOST_TEXT);
    clearTimeout(retryTimer);
    retryTimer = setTimeout(connect, retryDelay);
    retryDelay = Math.min(retryDelay * 2, RETRY_MAX_MS);
}

function stopConnecting() {
    wanted = false;
    clearTimeout(retryTimer);
    retryTimer = null;
    dropSocket();
}

// ---- messages from the host
function handle(m) {
    switch (m.t) {
        case 'welcome':
            return onWelcome(m);
        case 'refused':
            return onRefused(m);
        case 'seats':
            return onSeats(m.seats);
        case 'seated':
            return onSeated(m);
        case 'question':
            return onQuestion(m);
        case 'tick':
            return onTick(m);
        case 'removal':
            return onRemoval(m);
        case 'result':
            return onResult(m);
        case 'scores':
            return onScores(m.scores);
        case 'end':
            return onEnd(m);
        default:
            return undefined;  // pong, or something newer than this page
    }
}

function onWelcome(m) {
    state.fromStorage = false;
    lostSince = 0;
    retryDelay = RETRY_FIRST_MS;
    setStatus('');
    setNotice('');
    state.seat = asInt(m.seat, 0);
    if (state.seat > 0)
        state.watching = false;
    if (typeof m.token === 'string' && m.token)
        state.token = m.token;
    save();
    const snap = m.snapshot && typeof m.snapshot === 'object' ? m.snapshot : {};
    if (Array.isArray(snap.seats))
        onSeats(snap.seats);
    if (Array.isArray(snap.scores))
        onScores(snap.scores);
    if (snap.result && typeof snap.result === 'object')
        state.result = snap.result;
    if (snap.question && typeof snap.question === 'object') {
        onQuestion(snap.question);
        // The host judges an answer the moment it arrives, so a turn still open after a rejoin
        // never got this page's tap (lost with the link): it may be given again.
        state.answeredTurn = null;
        state.chosen = null;
        if (typeof snap.left === 'number')
            state.question.left = snap.left;
    } else if (state.question) {
        state.question.closed = true;  // judged while the page was away
    }
    if (snap.end && typeof snap.end === 'object')
        return onEnd(snap.end);
    route();
    renderAll();
    return undefined;
}

function onRefused(m) {
    const code = typeof m.code === 'string' ? m.code : 'bad';
    let why = typeof m.why === 'string' && m.why ? m.why : FALLBACK_WHY[code] || FALLBACK_WHY.bad;
    if (code === 'taken') {
        state.taking = false;
        setNotice(why);
        renderSeats();
        return;
    }
    if (code === 'turn') {
        state.removing = false;
        setNotice(why);
        renderQuestion();
        return;
    }
    // Everything else ends this connection: the host closes it.
    stopConnecting();
    setStatus('');
    if (code === 'version') {
        // The page and the game disagree: nothing else on the screen would work.
        setNotice(why, true);
        for (const id of ['connect', 'seats', 'game'])
            show(el(id), false);
        show(el('retry'), false);
        show(el('reload'), true);
        return;
    }
    state.seat = 0;
    if (code === 'code') {
        forget();
        state.token = '';
        // A seat kept from an earlier game: that room is gone, so just ask for the new code.
        if (state.fromStorage)
            why = '';
    }
    state.fromStorage = false;
    setNotice(why);
    showOnly('connect');
}

function onSeats(list) {
    if (!Array.isArray(list))
        return;
    state.seats = list.filter((s) => s && typeof s === 'object' && asInt(s.seat, 0) > 0)
                      .map((s) => ({
                               seat: asInt(s.seat, 0),
                               name: typeof s.name === 'string' ? s.name : '',
                               score: s.score,
                               phone: typeof s.phone === 'string' ? s.phone : 'free',
                           }))
                      .sort((a, b) => a.seat - b.seat);
    renderAll();
}

function onScores(scores) {
    if (!Array.isArray(scores))
        return;
    scores.forEach((score, i) => {
        const s = state.seats.find((x) => x.seat === i + 1);
        if (s)
            s.score = score;
    });
    renderAll();
}

function onSeated(m) {
    state.taking = false;
    state.seat = asInt(m.seat, 0);
    if (typeof m.token === 'string' && m.token)
        state.token = m.token;
    state.watching = false;
    setNotice('');
    save();
    route();
    renderAll();
}

function onQuestion(m) {
    const answers = Array.isArray(m.answers) ? m.answers.slice(0, 4) : [];
    while (answers.length < 4)
        answers.push('');
    const removed = new Set();
    if (Array.isArray(m.removed))
        for (const n of m.removed)
            removed.add(asInt(n, 0));
    state.question = {
        turn: m.turn,
        seat: asInt(m.seat, 0),
        name: m.name,
        number: m.number,
        price: m.price,
        text: m.text,
        answers: answers.map((a) => (a == null ? '' : String(a))),
        removalsLeft: m.removalsLeft == null ? '-' : String(m.removalsLeft),
        left: m.left,
        removed,
        closed: false,
    };
    state.removing = false;
    if (state.answeredTurn !== m.turn && state.seat > 0 && state.question.seat === state.seat)
        window.scrollTo(0, 0);  // this seat's turn: the question and its answers in sight
    if (state.answeredTurn !== m.turn)
        state.answeredTurn = null;
    setNotice('');
    renderAll();
}

function onTick(m) {
    const q = state.question;
    if (!q || q.turn !== m.turn)
        return;
    q.left = m.left;
    renderTimer();
}

function onRemoval(m) {
    const q = state.question;
    if (!q || q.turn !== m.turn)
        return;
    const n = asInt(m.removed, 0);
    if (n >= 1 && n <= 4)
        q.removed.add(n);
    if (m.removalsLeft != null)
        q.removalsLeft = String(m.removalsLeft);
    state.removing = false;
    renderQuestion();
}

function onResult(m) {
    const q = state.question;
    if (q && q.turn === m.turn)
        q.closed = true;
    state.result = m;
    const s = state.seats.find((x) => x.seat === asInt(m.seat, 0));
    if (s && m.score != null)
        s.score = m.score;
    renderAll();
    // On a narrow phone the box sits below the answers: bring the verdict into sight.
    if (q && q.seat === state.seat)
        el('result-box').scrollIntoView({block: 'nearest'});
}

function onEnd(m) {
    state.over = true;
    stopConnecting();
    forget();
    setStatus('');
    setNotice('');
    if (state.question)
        state.question.closed = true;
    const text = typeof m.text === 'string' && m.text ? m.text :
        m.reason === 'host'                           ? 'Ведущий завершил игру' :
                                                        'Игра окончена';
    setText(el('end-text'), text);
    show(el('end'), true);
    showOnly('game');
    renderAll();
    window.scrollTo(0, 0);
}

// ---- what is on the screen
function showOnly(id) {
    for (const v of ['connect', 'seats', 'game'])
        show(el(v), v === id);
}

function route() {
    if (state.over || state.seat > 0 || state.watching)
        showOnly('game');
    else
        showOnly('seats');
}

function seatOf(n) { return state.seats.find((s) => s.seat === n); }

function renderAll() {
    renderMe();
    renderSeats();
    renderQuestion();
    renderResult();
    renderScores();
}

function renderMe() {
    const me = seatOf(state.seat);
    show(el('me'), state.seat > 0 || state.watching);
    if (state.seat > 0) {
        setText(el('me-name'), me ? me.name : 'Место ' + state.seat);
        setText(el('me-score'), me && me.score != null ? me.score : '');
    } else {
        setText(el('me-name'), 'Зритель');
        setText(el('me-score'), '');
    }
    show(el('choose'), state.watching && !state.over);
}

function renderSeats() {
    const list = el('seat-list');
    list.replaceChildren();
    for (const s of state.seats) {
        const b = document.createElement('button');
        b.type = 'button';
        b.id = 'seat-' + s.seat;
        b.className = 'seat';
        const name = document.createElement('span');
        name.className = 'seat-name';
        setText(name, s.seat + '. ' + s.name);
        const note = document.createElement('span');
        note.className = 'seat-note';
        const mine = s.seat === state.seat;
        setText(
            note,
            mine                   ? 'ваше место' :
                s.phone === 'free' ? 'свободно' :
                s.phone === 'away' ? 'занято (нет связи)' :
                                     'занято');
        b.append(name, note);
        b.disabled = state.taking || (!mine && s.phone !== 'free');
        b.classList.toggle('taken', s.phone !== 'free' && !mine);
        b.addEventListener('click', () => takeSeat(s.seat));
        list.append(b);
    }
    el('watch').disabled = state.taking;
}

function myTurnOpen() {
    const q = state.question;
    return !!q && !state.over && !q.closed && state.seat > 0 && q.seat === state.seat;
}

function renderQuestion() {
    const q = state.question;
    const mine = myTurnOpen();
    const canAnswer = mine && state.answeredTurn !== q.turn && connected();
    setText(el('qnum'), q ? 'Вопрос ' + q.number + ' из 15' : '');
    setText(el('price'), q ? 'Цена вопроса: ' + q.price : '');
    setText(el('question'), q ? q.text : '');
    let turn;
    if (state.over)
        turn = '';
    else if (!q)
        turn = state.result ? 'Ждём следующий вопрос…' : 'Ждём первый вопрос…';
    else if (q.closed)
        turn = 'Ответ получен';
    else if (mine && state.answeredTurn === q.turn)
        turn = 'Ваш ответ отправлен';
    else if (mine && !connected())
        turn = 'Ваш ход — ждём связи с игрой…';
    else if (mine)
        turn = 'Ваш ход! Выберите ответ.';
    else
        turn = 'Отвечает: ' + (q.name == null ? '' : q.name);
    setText(el('turn'), turn);
    el('turn').classList.toggle('mine', mine);
    el('answers').classList.toggle('readonly', !mine);
    for (let i = 1; i <= 4; i++) {
        const b = el('answer-' + i);
        const removed = !!q && q.removed.has(i);
        setText(b, q && !removed ? q.answers[i - 1] : '');
        b.classList.toggle('removed', removed);
        b.classList.toggle(
            'chosen',
            !!q && !!state.chosen && state.chosen.turn === q.turn && state.chosen.n === i);
        b.disabled = !canAnswer || removed;  // the host refuses a removed answer
    }
    const left = q ? q.removalsLeft : '-';
    setText(el('left'), left);
    el('remove').disabled =
        !canAnswer || state.removing || left === '-' || left === '0' || left === '';
    renderTimer();
}

function renderTimer() {
    const q = state.question;
    const t = el('timer');
    // Only the host's clock counts: without the link its last figure would be stale.
    const live = !!q && !q.closed && !state.over && q.left != null && connected();
    setText(t, live ? q.left : '');
    t.parentNode.classList.toggle('low', live && Number(q.left) <= 10);
    show(t.parentNode, live);
}

function renderResult() {
    const r = state.result;
    show(el('result-box'), !!r);
    if (!r)
        return;
    // The text is the host's box, which speaks to whoever answered: the heading says who that was.
    const seat = asInt(r.seat, 0);
    const who = state.seats.find((x) => x.seat === seat);
    setText(
        el('result-head'),
        state.seat > 0 && seat === state.seat ? 'Ваш ответ' :
            who                               ? 'Ответ: ' + who.name :
                                                'Ответ');
    setText(el('result'), r.text);
    el('result-box').classList.toggle('right', r.right === true);
    el('result-box').classList.toggle('wrong', r.right !== true);
}

function renderScores() {
    const list = el('scores');
    list.replaceChildren();
    const q = state.question;
    const turnSeat = q && !q.closed && !state.over ? q.seat : 0;
    for (const s of state.seats) {
        const li = document.createElement('li');
        li.id = 'score-' + s.seat;
        li.classList.toggle('turn', s.seat === turnSeat);
        li.classList.toggle('mine', s.seat === state.seat);
        const name = document.createElement('span');
        name.className = 'score-name';
        setText(name, s.seat + '. ' + s.name);
        const tag = document.createElement('span');
        tag.className = 'score-tag';
        setText(tag, s.phone === 'joined' ? 'телефон' : s.phone === 'away' ? 'нет связи' : '');
        const score = document.createElement('span');
        score.className = 'score-points';
        setText(score, s.score == null ? '' : s.score);
        li.append(name, tag, score);
        list.append(li);
    }
}

// ---- what the player does
function takeSeat(n) {
    if (n === state.seat) {
        route();
        return;
    }
    if (!send({t: 'take', seat: n}))
        return;
    state.taking = true;
    setNotice('');
    renderSeats();
}

function answer(n) {
    const q = state.question;
    if (!myTurnOpen() || state.answeredTurn === q.turn)
        return;
    // One answer a turn: the buttons go off before anything else can be tapped.
    if (!send({t: 'answer', turn: q.turn, n}))
        return;
    state.answeredTurn = q.turn;
    state.chosen = {turn: q.turn, n};
    renderQuestion();
}

function removeWrong() {
    const q = state.question;
    if (!myTurnOpen() || state.answeredTurn === q.turn || state.removing)
        return;
    if (!send({t: 'remove', turn: q.turn}))
        return;
    state.removing = true;
    renderQuestion();
}

function joinWithCode(code) {
    state.over = false;
    state.fromStorage = false;
    show(el('end'), false);
    if (code !== state.code) {
        state.token = '';
        state.seat = 0;
        state.watching = false;
    }
    state.code = code;
    lostSince = 0;
    retryDelay = RETRY_FIRST_MS;
    setNotice('');
    connect();
}

function start() {
    el('join-form').addEventListener('submit', (event) => {
        event.preventDefault();
        const code = el('code').value.trim();
        if (!/^[0-9]{4}$/.test(code)) {
            setNotice('Введите четыре цифры кода с экрана игры.');
            return;
        }
        joinWithCode(code);
    });
    for (let i = 1; i <= 4; i++)
        el('answer-' + i).addEventListener('click', () => answer(i));
    el('remove').addEventListener('click', removeWrong);
    el('watch').addEventListener('click', () => {
        state.watching = true;
        save();
        route();
        renderAll();
    });
    el('choose').addEventListener('click', () => {
        state.watching = false;
        save();
        route();
        renderAll();
    });
    el('reload').addEventListener('click', () => location.reload());
    el('retry').addEventListener('click', () => {
        lostSince = 0;
        retryDelay = RETRY_FIRST_MS;
        connect();
    });
    document.addEventListener('visibilitychange', () => {
        // A phone back from sleep tries at once instead of waiting out the back-off.
        if (document.visibilityState === 'visible' && wanted && !socket) {
            retryDelay = RETRY_FIRST_MS;
            connect();
        }
    });
    const urlCode = (new URLSearchParams(location.search).get('code') || '').trim();
    const saved = loadSaved();
    const codeOk = /^[0-9]{4}$/.test(urlCode);
    if (codeOk)
        el('code').value = urlCode;
    if (saved && saved.token && (!urlCode || urlCode === saved.code)) {
        state.code = saved.code;
        state.token = saved.token;
        state.watching = saved.watching === true;
        state.fromStorage = true;
        el('code').value = saved.code;
        showOnly('connect');
        connect();
    } else if (codeOk) {
        if (saved)
            forget();
        showOnly('connect');
        joinWithCode(urlCode);
    } else {
        showOnly('connect');
        el('code').focus();
    }
}

start();
})();
