var searchData=
[
  ['packetindex_0',['packetIndex',['../structOrvane_1_1Motion_1_1ProfileData.html#a47c51a9ee9423222779919b7175727f2',1,'Orvane::Motion::ProfileData']]],
  ['profileparama_1',['profileParamA',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a72a98d2fcc92aa0baef891479594a973',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparamb_2',['profileParamB',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#ab9912584c017fa27551b89741b17d6a2',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparamc_3',['profileParamC',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a971bc4349718eb7d3f2452b4ea36c2a1',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparamd_4',['profileParamD',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#abfa63b0a4feb7301498029f66f7c79a5',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparame_5',['profileParamE',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#afb5a93137976ab9f43394fc68ea916fd',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparamf_6',['profileParamF',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a1fa0a451dd0ded63d68d87c368fd80e8',1,'Orvane::Motion::Profile::ProfileParameter']]]
];
