#!/usr/bin/env python3
"""Writes the simulator's demo world (resources/sim/world.json).

The world is made from a fixed seed, so running this again gives the same file. Image and file
addresses start with "{base}", which the simulator replaces by its own address at start.
"""
import json
import os
import random
import sys

SEED = 20240117
TIME_BASE = 1700000000  # the world's "now"; the simulator moves it to the real now

random.seed(SEED)

MALE_RU = [("Алексей", "Смирнов"), ("Дмитрий", "Иванов"), ("Сергей", "Кузнецов"), ("Андрей", "Попов"),
           ("Михаил", "Соколов"), ("Иван", "Лебедев"), ("Николай", "Козлов"), ("Павел", "Новиков"),
           ("Олег", "Морозов"), ("Артём", "Волков"), ("Егор", "Зайцев")]
FEMALE_RU = [("Анна", "Петрова"), ("Мария", "Соловьёва"), ("Елена", "Васильева"), ("Ольга", "Павлова"),
             ("Наталья", "Семёнова"), ("Татьяна", "Голубева"), ("Ирина", "Виноградова"), ("Ксения", "Богданова"),
             ("Дарья", "Воробьёва"), ("Юлия", "Фёдорова")]
MALE_EN = [("James", "Walker"), ("Oliver", "Bennett"), ("Daniel", "Hughes"), ("Thomas", "Reed"),
           ("Lucas", "Grant"), ("Henry", "Cole"), ("Samuel", "Price")]
FEMALE_EN = [("Emily", "Carter"), ("Sophie", "Turner"), ("Grace", "Mitchell"), ("Chloe", "Parker"),
             ("Hannah", "Brooks"), ("Lily", "Foster"), ("Zoe", "Hayes")]

CITIES = [(1, 1, "Москва"), (2, 1, "Санкт-Петербург"), (49, 1, "Екатеринбург"), (99, 1, "Новосибирск"),
          (1000, 3, "London"), (1001, 3, "Manchester")]

RU_LINES = [
    "Привет! Как дела?", "Привет, всё хорошо, спасибо. А у тебя?", "Отлично, только что вернулся с работы.",
    "Ты завтра будешь на встрече?", "Да, приду к семи.", "Посмотри, какая статья: https://tamor.example/news/1234",
    "Созвонимся вечером?", "Конечно, напиши, когда освободишься.", "Я скинул фотографии с выходных.",
    "Спасибо! Очень красиво получилось.", "Не забудь купить билеты.", "Уже купил, два места в третьем ряду.",
    "Ты видел, что написал {mention}?", "Ха-ха, это было смешно 😄", "Давай в субботу в парк?",
    "Погода обещает солнце, давай!", "Вот ссылка на карту: http://maps.tamor.example/?q=Парк+Горького",
    "Сегодня весь день идёт дождь.", "Как прошёл экзамен?", "Сдал на отлично!", "Поздравляю!!! 🎉",
    "Кто-нибудь знает хороший ресторан в центре?", "Попробуй «Белый кролик», там вкусно.",
    "Завтра у {mention} день рождения, не забудьте поздравить #деньрождения",
    "Отправляю документ, посмотри, пожалуйста.", "Прочитал, всё верно, можно отправлять.",
    "Я опаздываю минут на десять.", "Ничего страшного, подождём.", "Нашёл отличную песню, послушай.",
    "Спокойной ночи!", "Доброе утро ☀️", "Ты где?", "Уже подъезжаю.", "Зайди на www.tamor.example/events",
    "Мой номер +7 916 555-12-34, звони в любое время.", "Фильм был просто потрясающий. #кино",
]
EN_LINES = [
    "Hi! How are you?", "Pretty good, thanks. You?", "Just got back from the gym.",
    "Are you coming to the meetup tomorrow?", "Yes, I'll be there around seven.",
    "Look at this article: https://tamor.example/blog/why-sleep-matters", "Call me tonight?",
    "Sure, text me when you're free.", "I've sent you the photos from the weekend.",
    "Thanks, they look great!", "Don't forget the tickets.", "Already got them, row three.",
    "Did you see what {mention} posted?", "lol that was hilarious 😂", "Park on Saturday?",
    "Forecast says sunny, let's do it!", "Here's the map: http://maps.tamor.example/?q=Hyde+Park",
    "It's been raining all day.", "How did the exam go?", "Passed with top marks!", "Congrats!!! 🎉",
    "Anyone know a good place for dinner downtown?", "Try the little Italian place on Main Street.",
    "It's {mention}'s birthday tomorrow, don't forget #birthday",
    "Sending you the document, have a look please.", "Read it, all good, you can send it.",
    "Running ten minutes late.", "No worries, we'll wait.", "Found a great song, give it a listen.",
    "Good night!", "Good morning ☀️", "Where are you?", "Almost there.", "Check out www.tamor.example/events",
    "The movie was amazing. #movies", "Meeting moved to 3pm, see https://calendar.tamor.example/e/42",
]
CHAT_TITLES = ["Выходные на даче", "Book club", "Команда проекта 🚀"]


def img(seed, w, h):
    return "{base}/static/img/%s/%dx%d.png" % (seed, w, h)


def declined(first, last, female):
    """Genitive, dative and instrumental forms of a Russian name, by the common endings."""
    if female:
        stem = first[:-1]
        gen_first = stem + ("и" if stem[-1] in "гкхжчшщ" else "ы") if first.endswith("а") else first
        forms = {"gen": (gen_first, last[:-1] + "ой"), "dat": (stem + "е", last[:-1] + "ой"),
                 "ins": (stem + "ой", last[:-1] + "ой")}
        if first.endswith("я"):
            forms = {"gen": (stem + "и", last[:-1] + "ой"), "dat": (stem + "и", last[:-1] + "ой"),
                     "ins": (stem + "ей", last[:-1] + "ой")}
    else:
        if first.endswith("й"):
            s = first[:-1]
            f = {"gen": s + "я", "dat": s + "ю", "ins": s + "ем"}
        elif first.endswith("ь"):
            s = first[:-1]
            f = {"gen": s + "я", "dat": s + "ю", "ins": s + "ем"}
        else:
            f = {"gen": first + "а", "dat": first + "у", "ins": first + "ом"}
        forms = {k: (v, last + {"gen": "а", "dat": "у", "ins": "ым"}[k]) for k, v in f.items()}
    return {k: {"first_name": a, "last_name": b} for k, (a, b) in forms.items()}


def make_members():
    people = [(n, 1, True) for n in MALE_RU] + [(n, 0, True) for n in FEMALE_RU] + \
             [(n, 1, False) for n in MALE_EN] + [(n, 0, False) for n in FEMALE_EN]
    random.shuffle(people)
    # The demo member first.
    people.insert(0, (("Максим", "Демидов"), 1, True))
    members = []
    for i, ((first, last), male, russian) in enumerate(people):
        uid = i + 1
        city, country, _ = random.choice(CITIES[:4] if russian else CITIES[4:])
        screen = ("id%d" % uid) if random.random() < 0.3 else (
            "%s.%s%d" % (translit(first), translit(last), uid)).lower()
        m = {
            "uid": uid, "first_name": first, "last_name": last, "sex": 2 if male else 1,
            "bdate": "%d.%d.%d" % (random.randint(1, 28), random.randint(1, 12), random.randint(1975, 2003)),
            "city": city, "country": country, "screen_name": screen,
            "photo": img("u%d" % uid, 50, 50), "photo_rec": img("u%d" % uid, 50, 50),
            "photo_medium": img("u%d" % uid, 100, 100), "photo_medium_rec": img("u%d" % uid, 100, 100),
            "photo_big": img("u%d" % uid, 200, 200),
            "online": 1 if random.random() < 0.35 else 0, "online_mobile": 1 if random.random() < 0.2 else 0,
            "last_seen": {"time": TIME_BASE - random.randint(60, 86400 * 5)},
            "activity": random.choice(["", "", "На работе", "Living the dream", "🏔️ в горах", "Reading #books"]),
            "has_mobile": 1, "mobile_phone": "+7 9%02d %03d-%02d-%02d" % (
                random.randint(10, 99), random.randint(100, 999), random.randint(10, 99), random.randint(10, 99))
            if russian else "+44 7%03d %06d" % (random.randint(100, 999), random.randint(100000, 999999)),
            "can_post": 1, "can_see_all_posts": 1, "can_write_private_message": 1 if random.random() < 0.9 else 0,
            "can_call": 1, "relation": random.choice([0, 1, 2, 4, 6]),
            "login": "demo@tamor.example" if uid == 1 else "%s@tamor.example" % screen.replace(".", "_"),
            "password": "demo-pass-2024" if uid == 1 else "pass-%d" % uid,
        }
        if russian:
            m["name_cases"] = declined(first, last, not male)
        members.append(m)
    members[0]["online"] = 1
    members[0]["activity"] = "Тестирую новый клиент"
    return members


def translit(text):
    table = dict(zip("абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
                     ["a", "b", "v", "g", "d", "e", "yo", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p", "r",
                      "s", "t", "u", "f", "h", "ts", "ch", "sh", "sch", "", "y", "", "e", "yu", "ya"]))
    return "".join(table.get(c, c) for c in text.lower())


def make_media(members):
    photos, audio, videos, docs = [], [], [], []
    for pid in range(1, 41):
        owner = random.choice(members)["uid"]
        w, h = random.choice([(640, 480), (480, 640), (800, 600), (600, 600), (1024, 576)])
        seed = "p%d" % pid
        photos.append({"pid": 456000 + pid, "aid": -3, "owner_id": owner, "created": TIME_BASE - random.randint(0, 86400 * 60),
                       "src_small": img(seed, 75, 75), "src": img(seed, 130, int(130 * h / w)),
                       "src_big": img(seed, 604, int(604 * h / w)), "src_xbig": img(seed, 807, int(807 * h / w)),
                       "width": w, "height": h, "text": ""})
    # Invented bands and songs only.
    tracks = [("Тихий Причал", "Ветер над крышами", 286), ("Лиса Арина", "Искры в ладонях", 254),
              ("Lantern Folk Union", "Quiet Harbour", 243), ("Velvet Orbit", "Glass Lanterns", 355),
              ("Северный Мост", "Дорога домой", 233), ("Morning Tram", "Saffron Sky", 269),
              ("Сад Камней", "Письма без адреса", 292), ("Nora Vale", "Open Windows", 295)]
    for i, (artist, title, duration) in enumerate(tracks):
        aid = 789000 + i + 1
        audio.append({"aid": aid, "owner_id": random.choice(members)["uid"], "artist": artist, "title": title,
                      "duration": duration, "url": "{base}/static/audio/%d.mp3" % aid})
    for i, (title, duration) in enumerate([("Как мы провели лето", 312), ("Cat tries to catch a laser", 47),
                                           ("Обзор нового телефона", 645), ("Sunset timelapse", 120),
                                           ("Рецепт борща за 10 минут", 598)]):
        vid = 165000 + i + 1
        seed = "v%d" % vid
        videos.append({"vid": vid, "owner_id": random.choice(members)["uid"], "title": title, "description": "",
                       "duration": duration, "date": TIME_BASE - random.randint(0, 86400 * 90), "views": random.randint(10, 90000),
                       "image": img(seed, 320, 240), "thumb": img(seed, 130, 98),
                       "files": {"mp4_240": "{base}/static/video/%d_240.mp4" % vid}})
    for i, (title, ext, size) in enumerate([("Договор аренды.pdf", "pdf", 254311), ("Trip itinerary.docx", "docx", 48210),
                                            ("Фото паспорта.jpg", "jpg", 1843022), ("Budget 2024.xlsx", "xlsx", 88341),
                                            ("Презентация.pptx", "pptx", 5320119)]):
        did = 445000 + i + 1
        doc = {"did": did, "owner_id": random.choice(members)["uid"], "title": title, "ext": ext, "size": size,
               "url": "{base}/static/doc/%d.%s" % (did, ext)}
        if ext == "jpg":
            doc["thumb"] = img("d%d" % did, 130, 100)
            doc["thumb_s"] = img("d%d" % did, 75, 75)
        docs.append(doc)
    return photos, audio, videos, docs


def attachment_for(photos, audio, videos, docs):
    kind = random.choices(["photo", "photo2", "audio", "video", "doc", "link", "geo"], [5, 2, 2, 2, 2, 2, 1])[0]
    if kind == "photo":
        return [{"type": "photo", "photo": random.choice(photos)}], None
    if kind == "photo2":
        return [{"type": "photo", "photo": p} for p in random.sample(photos, random.randint(2, 4))], None
    if kind == "audio":
        return [{"type": "audio", "audio": random.choice(audio)}], None
    if kind == "video":
        return [{"type": "video", "video": random.choice(videos)}], None
    if kind == "doc":
        return [{"type": "doc", "doc": random.choice(docs)}], None
    if kind == "link":
        n = random.randint(1, 999)
        return [{"type": "link", "link": {"url": "https://tamor.example/articles/%d" % n,
                                          "title": random.choice(["Десять советов путешественнику", "How to cook pasta",
                                                                  "Новости науки", "The best hiking trails"]),
                                          "description": "", "image_src": img("l%d" % n, 150, 100)}}], None
    lat, lon = random.choice([(55.7558, 37.6173), (59.9343, 30.3351), (51.5074, -0.1278)])
    return None, {"type": "point", "coordinates": "%.4f %.4f" % (lat, lon)}


WALL_LINES_RU = ["Отличные выходные получились!", "Кто идёт на концерт в субботу?", "Наконец-то отпуск 🌴",
                 "Прочитал отличную книгу, всем советую.", "С днём рождения, {mention}!", "Новая работа — новые планы.",
                 "Смотрите, какой закат сегодня был #закат", "Ищу попутчиков в Питер на майские."]
WALL_LINES_EN = ["Great weekend, thanks everyone!", "Anyone up for football on Sunday?", "Finally on holiday 🌴",
                 "Just finished a great book, highly recommend it.", "Happy birthday, {mention}!",
                 "New job, new plans.", "Look at tonight's sunset #sunset", "Looking for travel buddies to Berlin."]
ALBUM_TITLES = ["Лето", "Путешествия", "Друзья", "Summer trip", "Family", "Concerts"]


def make_albums(rng, members, photos):
    """Photo albums of some members, each with photos of its own appended to the photo list."""
    albums = []
    next_pid = 457001
    owners = [1] + rng.sample([m["uid"] for m in members if m["uid"] != 1], 9)
    for n, owner in enumerate(owners):
        for k in range(rng.randint(1, 3)):
            aid = 300000 + n * 10 + k + 1
            size = rng.randint(2, 6)
            created = TIME_BASE - rng.randint(86400 * 30, 86400 * 400)
            album = {"aid": aid, "owner_id": owner, "title": rng.choice(ALBUM_TITLES), "description": "",
                     "created": created, "updated": created + rng.randint(0, 86400 * 20), "size": size, "privacy": 0}
            for _ in range(size):
                w, h = rng.choice([(640, 480), (480, 640), (800, 600)])
                seed = "a%d" % next_pid
                photos.append({"pid": next_pid, "aid": aid, "owner_id": owner,
                               "created": created + rng.randint(0, 86400 * 10),
                               "src_small": img(seed, 75, 75), "src": img(seed, 130, int(130 * h / w)),
                               "src_big": img(seed, 604, int(604 * h / w)), "src_xbig": img(seed, 807, int(807 * h / w)),
                               "width": w, "height": h, "text": ""})
                next_pid += 1
            album["thumb_id"] = next_pid - size
            album["thumb_src"] = img("a%d" % (next_pid - size), 130, 98)
            albums.append(album)
    return albums


def make_photo_library(rng, demo, members, photos, albums):
    """The demo member's larger album (more than one page of 48 photos), a few saved and wall
    photos, and photos of others the member is tagged in."""
    aid = 300201
    created = TIME_BASE - 86400 * 20
    next_pid = max(p["pid"] for p in photos) + 1
    first = next_pid
    for i in range(60):
        w, h = rng.choice([(1280, 960), (960, 1280), (1024, 768)])
        seed = "l%d" % next_pid
        photos.append({"pid": next_pid, "aid": aid, "owner_id": demo, "created": created + i * 3600,
                       "src_small": img(seed, 75, 75), "src": img(seed, 130, int(130 * h / w)),
                       "src_big": img(seed, 604, int(604 * h / w)), "src_xbig": img(seed, 807, int(807 * h / w)),
                       "width": w, "height": h, "text": "Day %d of the long walk" % (i // 6 + 1) if i % 6 == 0 else ""})
        next_pid += 1
    albums.append({"aid": aid, "owner_id": demo, "title": "The long walk", "description": "Sixty photos of one road",
                   "created": created, "updated": created + 60 * 3600, "size": 60, "privacy": 0,
                   "thumb_id": first, "thumb_src": img("l%d" % first, 130, 98)})
    for kind_aid, count in [(-15, 3), (-14, 2)]:
        for i in range(count):
            seed = "s%d" % next_pid
            photos.append({"pid": next_pid, "aid": kind_aid, "owner_id": demo, "created": created - i * 86400,
                           "src_small": img(seed, 75, 75), "src": img(seed, 130, 97), "src_big": img(seed, 604, 453),
                           "src_xbig": img(seed, 807, 605), "width": 800, "height": 600, "text": ""})
            next_pid += 1
    others = [p for p in photos if p["owner_id"] != demo and p["aid"] > 0]
    return [{"uid": demo, "pid": p["pid"]} for p in rng.sample(others, 4)]


def make_walls(rng, members, friends, photos):
    """Wall posts of the demo member and of most members, written by the owner or a friend."""
    posts = []
    by_uid = {m["uid"]: m for m in members}
    friends_of = {m["uid"]: set() for m in members}
    for a, b in friends:
        friends_of[a].add(b)
        friends_of[b].add(a)
    post_id = 1
    for m in members:
        owner = m["uid"]
        if owner != 1 and rng.random() < 0.3:
            continue
        for _ in range(rng.randint(2, 6) if owner != 1 else 8):
            writers = [owner] * 3 + sorted(friends_of[owner])
            frm = rng.choice(writers)
            lines = WALL_LINES_RU if rng.random() < 0.6 else WALL_LINES_EN
            other = rng.choice([u for u in by_uid if u != frm])
            text = rng.choice(lines).replace("{mention}", "[id%d|%s]" % (other, by_uid[other]["first_name"]))
            post = {"id": post_id, "owner_id": owner, "to_id": owner, "from_id": frm,
                    "date": TIME_BASE - rng.randint(600, 86400 * 30), "text": text,
                    "comments": {"count": rng.randint(0, 12), "can_post": 1},
                    "likes": {"count": rng.randint(0, 40), "user_likes": 0, "can_like": 1, "can_publish": 1},
                    "reposts": {"count": rng.randint(0, 5), "user_reposted": 0}}
            if rng.random() < 0.3:
                post["attachments"] = [{"type": "photo", "photo": rng.choice(photos)}]
            posts.append(post)
            post_id += 1
    posts.sort(key=lambda p: (p["owner_id"], -p["date"]))
    return posts
def make_communities(members, photos, audio, videos, docs):
    """Communities with their boards and polls, audio and video albums, more tracks, videos and
    documents of the demo member, lyrics, video comments, likes and the cities by id.

    Draws from a generator of its own, so the content above stays the same whatever is added
    here, and this content stays the same whatever is added elsewhere."""
    rng = random.Random(SEED + 115)
    uids = [m["uid"] for m in members]
    demo = 1
    others = uids[1:]

    def when(days):
        return TIME_BASE - rng.randint(600, 86400 * days)

    groups, topics, polls = [], [], []
    names = [("Клуб любителей кино", "kinoclub", "group"), ("Hiking London", "hikinglondon", "group"),
             ("Новости Москвы", "msk_news", "page"), ("C++ developers", "cppdev", "group"),
             ("Книжный клуб «Страница»", "pagebooks", "group"), ("Weekend photo walk", "photowalk", "event"),
             ("Рецепты на каждый день", "recipes_daily", "page"), ("Indie music finds", "indiefinds", "group")]
    topic_titles = [("Правила сообщества", "Пожалуйста, прочитайте перед тем как писать."),
                    ("Что посмотреть на выходных?", "Делитесь советами!"),
                    ("Introduce yourself", "Say hi and tell us what brought you here."),
                    ("Next meetup", "When and where shall we meet next time?"),
                    ("Оффтоп", "Обо всём на свете."), ("Feedback", "What could we do better?")]
    comment_lines = RU_LINES[:12] + EN_LINES[:12]
    tid, cid, poll_id = 1, 1, 1
    for i, (name, screen, kind) in enumerate(names):
        gid = 30001 + i
        group_members = sorted(rng.sample(others, rng.randint(6, 18)) + ([demo] if i < 5 else []))
        admins = [demo] if i == 3 else [rng.choice([u for u in group_members if u != demo])]
        groups.append({"gid": gid, "name": name, "screen_name": screen, "type": kind,
                       "is_closed": 1 if i == 4 else 0, "photo": img("g%d" % gid, 50, 50),
                       "photo_medium": img("g%d" % gid, 100, 100), "photo_big": img("g%d" % gid, 200, 200),
                       "description": "%s — %s" % (name, rng.choice(["добро пожаловать!", "welcome aboard!"])),
                       "members": group_members, "admins": admins, "can_add_topics": 1})
        for title, first in rng.sample(topic_titles, rng.randint(2, 4)):
            authors = rng.sample(group_members, min(len(group_members), 4))
            created = when(60)
            comments = [{"id": cid, "from_id": authors[0], "date": created, "text": first}]
            cid += 1
            for n in range(rng.randint(1, 7)):
                comments.append({"id": cid, "from_id": rng.choice(authors), "date": created + 600 * (n + 1),
                                 "text": rng.choice(comment_lines).replace("{mention}", "[id1|Максим]")})
                cid += 1
            topic = {"tid": tid, "gid": gid, "title": title, "created": created, "created_by": authors[0],
                     "is_closed": 1 if rng.random() < 0.15 else 0, "is_fixed": 1 if title.startswith("Правила") else 0,
                     "comments": comments}
            if tid % 4 == 1:
                answers = [{"id": poll_id * 10 + k, "text": t, "votes": 0, "rate": 0}
                           for k, t in enumerate(["Да", "Нет", "Не знаю"] if i % 2 == 0 else ["Saturday", "Sunday"])]
                voters = {}
                for u in rng.sample(group_members, min(len(group_members), rng.randint(2, 6))):
                    if u != demo:
                        voters[str(u)] = rng.choice(answers)["id"]
                polls.append({"poll_id": poll_id, "owner_id": -gid, "created": created, "question": title + "?",
                              "answers": answers, "voters": voters})
                topic["poll_id"] = poll_id
                poll_id += 1
            topics.append(topic)
            tid += 1

    # More tracks: the demo member's own list, a few in albums, some with lyrics.
    audio_albums = [{"album_id": 501, "owner_id": demo, "title": "В дорогу"},
                    {"album_id": 502, "owner_id": demo, "title": "Chill"}]
    lyrics = []
    extra = [("Тихий Причал", "Осенний трамвай", 301), ("Velvet Orbit", "Paper Satellites", 264),
             ("Медный Кит", "Берег 2000", 160), ("Morning Tram", "Neon Allotment", 248),
             ("Сад Камней", "Каблуки и лужи", 213), ("Harbour Lights Society", "Do You Hear the Rain?", 272),
             ("Лиса Арина", "Звёзды считают нас?", 246), ("Nora Vale", "Summer Static", 252),
             ("Северный Мост", "Как в кино", 224), ("Velvet Orbit", "Slow Engines", 305),
             ("Lantern Folk Union", "Come By the River", 219), ("Медный Кит", "Дворы-переулки", 203)]
    for i, (artist, title, duration) in enumerate(extra):
        aid = 789100 + i + 1
        track = {"aid": aid, "owner_id": demo if i < 9 else rng.choice(others), "artist": artist, "title": title,
                 "duration": duration, "url": "{base}/static/audio/%d.mp3" % aid}
        if i % 3 == 0:
            track["album_id"] = audio_albums[(i // 3) % 2]["album_id"]
        if i % 2 == 0:
            track["lyrics_id"] = 9100 + i
            lyrics.append({"lyrics_id": 9100 + i, "text": "%s\n%s\n\n(%s)" % (title, title.upper(), artist)})
        audio.append(track)

    # Videos of the demo member, one album of them, and comments.
    video_albums = [{"album_id": 601, "owner_id": demo, "title": "Путешествия"}]
    for i, (title, duration) in enumerate([("Горы Алтая", 420), ("Street food tour", 780), ("Первый снег", 95)]):
        vid = 165100 + i + 1
        seed = "v%d" % vid
        v = {"vid": vid, "owner_id": demo, "title": title, "description": "", "duration": duration,
             "date": when(30), "views": rng.randint(5, 500), "image": img(seed, 320, 240), "thumb": img(seed, 130, 98),
             "files": {"mp4_240": "{base}/static/video/%d_240.mp4" % vid}}
        if i < 2:
            v["album_id"] = 601
        videos.append(v)
    video_comments = []
    vcid = 1
    for v in videos:
        for _ in range(rng.randint(0, 4)):
            video_comments.append({"id": vcid, "vid": v["vid"], "owner_id": v["owner_id"], "from_id": rng.choice(uids),
                                   "date": when(20), "message": rng.choice(comment_lines).replace("{mention}", "[id1|Максим]")})
            vcid += 1

    for i, (title, ext, size) in enumerate([("Резюме.pdf", "pdf", 120433), ("notes.txt", "txt", 2048)]):
        did = 445100 + i + 1
        docs.append({"did": did, "owner_id": demo, "title": title, "ext": ext, "size": size,
                     "url": "{base}/static/doc/%d.%s" % (did, ext)})

    likes = []
    for kind, items, key in [("photo", photos, "pid"), ("video", videos, "vid")]:
        for item in items[:4]:
            likes.append({"type": kind, "owner_id": item["owner_id"], "item_id": item[key],
                          "users": sorted(rng.sample(others, rng.randint(1, 8)))})

    return {"groups": groups, "board_topics": topics, "polls": polls, "audio_albums": audio_albums, "lyrics": lyrics,
            "video_albums": video_albums, "video_comments": video_comments, "likes": likes,
            "cities": [{"cid": c, "name": n} for c, _, n in CITIES]}


def main():
    members = make_members()
    uids = [m["uid"] for m in members]
    demo = 1
    others = uids[1:]
    friends = set()
    for u in random.sample(others, 26):
        friends.add((demo, u))
    for _ in range(60):
        a, b = random.sample(others, 2)
        friends.add((min(a, b), max(a, b)))
    non_friends = [u for u in others if (demo, u) not in friends]
    requests = [[u, demo] for u in non_friends[:3]]

    photos, audio, videos, docs = make_media(members)
    by_uid = {m["uid"]: m for m in members}

    def mention(exclude):
        u = random.choice([x for x in others if x not in exclude])
        return "[id%d|%s]" % (u, by_uid[u]["first_name"])

    chats = []
    for i, title in enumerate(CHAT_TITLES):
        users = [demo] + random.sample(others, random.randint(3, 6))
        chats.append({"chat_id": i + 1, "title": title, "admin_id": random.choice(users), "users": users})

    messages = []
    mid = 100
    # Dialogs of the demo member: peers, newest dialog first in time.
    peers = random.sample(others, 22)
    dialogs = [("user", p) for p in peers] + [("chat", c["chat_id"]) for c in chats]
    # A few dialogs between other members, out of the demo member's sight.
    dialogs += [("pair", tuple(random.sample(others, 2))) for _ in range(4)]
    random.shuffle(dialogs)
    end = TIME_BASE - 120
    for index, (kind, who) in enumerate(dialogs):
        count = random.randint(6, 26)
        last = end - index * random.randint(1800, 14400)
        t = last - count * random.randint(300, 3600)
        russian = random.random() < 0.6
        lines = RU_LINES if russian else EN_LINES
        unread_tail = random.randint(1, 3) if index < 7 and kind != "pair" else 0
        dialog_mids = []
        for n in range(count):
            t += random.randint(60, 3600)
            t = min(t, last)
            if kind == "user":
                frm = random.choice([demo, who])
                to_fields = {"to": who if frm == demo else demo}
            elif kind == "pair":
                frm = random.choice(who)
                to_fields = {"to": who[1] if frm == who[0] else who[0]}
            else:
                chat = chats[who - 1]
                frm = random.choice(chat["users"])
                to_fields = {"chat_id": who}
            if n >= count - unread_tail and kind != "pair":
                frm = who if kind == "user" else random.choice([u for u in chats[who - 1]["users"] if u != demo])
                if kind == "user":
                    to_fields = {"to": demo}
            body = random.choice(lines).replace("{mention}", mention({frm}))
            msg = {"mid": mid, "from_id": frm, **to_fields, "date": t, "body": body,
                   "read_state": 0 if n >= count - unread_tail else 1}
            roll = random.random()
            if roll < 0.18:
                att, geo = attachment_for(photos, audio, videos, docs)
                if att:
                    msg["attachments"] = att
                if geo:
                    msg["geo"] = geo
                if random.random() < 0.3:
                    msg["body"] = ""
            elif roll < 0.23 and dialog_mids:
                msg["fwd"] = random.sample(dialog_mids, min(len(dialog_mids), random.randint(1, 2)))
            messages.append(msg)
            dialog_mids.append(mid)
            mid += 1

    world = {
        "time_base": TIME_BASE,
        "demo_uid": demo,
        "members": members,
        "friends": sorted([list(p) for p in friends]),
        "friend_requests": requests,
        "chats": chats,
        "messages": messages,
        "photos": photos,
        "audio": audio,
        "videos": videos,
        "documents": docs,
        "groups": [],
        "walls": [],
    }
    # A generator of its own, so adding these leaves everything made above unchanged.
    people_rng = random.Random(SEED + 110)
    world["albums"] = make_albums(people_rng, members, photos)
    world["walls"] = make_walls(people_rng, members, sorted(friends), photos)
    world.update(make_communities(members, photos, audio, videos, docs))
    # Added later with a generator of its own, so the world above stays as it was.
    world["photo_tags"] = make_photo_library(random.Random(SEED + 120), demo, members, photos, world["albums"])
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "sim", "world.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(world, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("%s: %d members, %d dialogs, %d messages" % (out, len(members), len(dialogs), len(messages)))


if __name__ == "__main__":
    main()
